#include "dialogs/logic/list_ends.h"
#include "input/field_speech.h"
#include "window/field_speech.h"
