#pragma once
// Our texts are UTF-8 std::strings; the toolkit's are wxStrings.
#include <string>

#include <wx/string.h>

namespace tolvan {

inline wxString wx_text(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace tolvan
