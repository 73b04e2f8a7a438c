#include "json/json_reader.h"
#include "settings/logic/settings_form.h"
#include "settings_store/default_settings.h"
#include "window/logic/app_constants.h"
