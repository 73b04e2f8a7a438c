#include <wx/event.h>
#include "app/key_sink.h"  // a comment after the include
