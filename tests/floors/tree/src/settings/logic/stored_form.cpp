  #  include "json/json_reader.h"
#include "settings/settings_dialog.h"
#include "settings_store/default_settings.h"
