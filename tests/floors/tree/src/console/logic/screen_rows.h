#include "input/logic/key_buffer.h"
#include "json/json_reader.h"
#include "window/key_helpers.h"
#include "window/logic/language_files.h"
