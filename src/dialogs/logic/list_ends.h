#pragma once
// Where a spoken list with a Close button answers Up and Down itself.

namespace tolvan {

// Up on the first row or with none selected, Down on the last row (in an
// empty list, with none selected, too) reach the list's end.
bool list_end_reached(bool up, long selected, long count);

}  // namespace tolvan
