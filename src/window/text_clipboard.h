#pragma once
// The clipboard as the input field's copy, cut and paste use it: one text
// in, one text out, and whether that worked. The window uses the system
// clipboard unless a test puts another in its place.
#include <optional>

#include <wx/string.h>

namespace tolvan {

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // False when the clipboard could not be opened or refused the text.
    virtual bool put_text(const wxString& text) = 0;
    // None when the clipboard could not be opened or holds no text.
    virtual std::optional<wxString> get_text() = 0;
};

// wxTheClipboard behind the interface above (GUI thread).
TextClipboard& system_text_clipboard();

}  // namespace tolvan
