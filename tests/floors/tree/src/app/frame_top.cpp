#include "app/my_frame.h"
#include "console/output_area.h"
#include "engine/interpreter.h"
#include "window/key_helpers.h"
