#include "app/logic/menu_table.h"
#include "app/my_frame.h"
#include "console/logic/output_screen.h"
#include "console/output_area.h"
