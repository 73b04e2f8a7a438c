/*
 * Compares the selection with the list's bounds; in an empty list Down finds -1 equal to 0 - 1.
 */
#include "dialogs/logic/list_ends.h"

namespace tolvan {

bool list_end_reached(bool up, long selected, long count) { return up ? selected <= 0 : selected == count - 1; }

}  // namespace tolvan
