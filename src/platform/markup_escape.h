#pragma once
// Escaping of text placed inside speech markup. Both the markup the speech
// worker builds and the markup handed to the voice escape text this way.
#include <string>
#include <string_view>

namespace tolvan {

// Appends the text with "&", "<" and ">" as "&amp;", "&lt;" and "&gt;";
// nothing else changes (an entity in the text is escaped again).
void append_escaped_markup_text(std::string& out, std::string_view text);

}  // namespace tolvan
