#include "settings/logic/default_settings.h"
#include "settings/window_settings.h"
