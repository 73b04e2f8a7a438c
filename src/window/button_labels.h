#pragma once
// Buttons in the interface language. wxGTK hands a button whose id is a
// stock id (Yes, No, OK, Cancel) and whose label is that id's label in the
// toolkit's catalog to GTK as a stock item, and GTK words stock items in the
// C library's locale, which this program never sets: a Czech box would show
// "Yes" and "No". GUI thread only.
#include <wx/window.h>

namespace tolvan {

// Every button within `window` that GTK draws as a stock item shows its own
// label instead (the toolkit's translated stock label, or ours). True when
// a button changed.
bool show_own_button_labels(wxWindow& window);

// From now on, every top-level window does the above as it is shown: a
// message box makes its buttons only then. Installed once; later calls do
// nothing.
void keep_own_button_labels();

}  // namespace tolvan
