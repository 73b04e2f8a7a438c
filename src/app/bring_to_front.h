#pragma once
// Makes the main window the foreground window with the keyboard focus (after
// a restart by the installer). Best effort; never fails. GUI thread only.
#include <wx/toplevel.h>

namespace tolvan {

void bring_to_front_safely(wxTopLevelWindow& frame);

}  // namespace tolvan
