#pragma once
// Puts a long UTF-8 text into a multi-line text control without going
// through wxString: wx would convert it to wide characters and back, a
// quarter of a second for 5 MB. GUI thread only.
#include <string_view>

class wxTextCtrl;

namespace tolvan {

// `text` must be well-formed UTF-8 without U+0000. The caret ends at 0.
void set_control_text_utf8(wxTextCtrl& ctrl, std::string_view text);

}  // namespace tolvan
