  #  include "json/json_reader.h"
#include "settings/settings_dialog.h"
