#include "engine/interpreter.h"
#include "window/logic/app_constants.h"
