#include "dialogs/logic/line_entry.h"
#include "editor/logic/text_search.h"
#include "help/logic/help_index.h"
#include "settings_store/default_settings.h"
