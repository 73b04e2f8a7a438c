#include "settings/logic/settings_form.h"
#include "settings/window_settings.h"
#include "settings_store/default_settings.h"
