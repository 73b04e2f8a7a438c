#include "console/output_area.h"
#include "settings/logic/default_settings.h"
#include "window/logic/app_constants.h"
