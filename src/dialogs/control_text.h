#pragma once
// Puts a long UTF-8 text into a multi-line text control, and reads pieces of
// it back, without going through wxString: wx converts the whole text to
// wide characters and back (a quarter of a second for 5 MB), and its
// GetRange and GetStringSelection fetch the whole value for any piece.
// Positions count characters, as the control counts them. GUI thread only.
#include <string>
#include <string_view>

class wxTextCtrl;

namespace tolvan {

// `text` must be well-formed UTF-8 without U+0000. The caret ends at 0.
void set_control_text_utf8(wxTextCtrl& ctrl, std::string_view text);

// The text from `from` to `to` (cut to the text), as UTF-8.
std::string control_range_utf8(const wxTextCtrl& ctrl, long from, long to);

// The whole text as UTF-8.
std::string control_text_utf8(const wxTextCtrl& ctrl);

// Selects from `anchor` to `caret` with the caret at `caret` (either may be
// the smaller) and scrolls the caret into view.
void select_control_range(wxTextCtrl& ctrl, long anchor, long caret);

}  // namespace tolvan
