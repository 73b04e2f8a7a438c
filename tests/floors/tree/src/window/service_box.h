#include "console/output_area.h"
#include "settings/logic/settings_choices.h"
#include "settings_store/default_settings.h"
#include "window/logic/app_constants.h"
