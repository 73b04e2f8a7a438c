/*
 * Judges a text by its last byte, or its last three for the ellipsis, and appends "." when no stop
 * is there; an empty text becomes ".".
 */
#include "window/logic/sentence_stop.h"

namespace tolvan {

bool ends_in_stop(std::string_view text) {
    if (text.empty()) return false;
    const char last = text.back();
    if (last == '.' || last == '!' || last == '?') return true;
    constexpr std::string_view ellipsis = "\xE2\x80\xA6";  // U+2026 in UTF-8
    return text.size() >= ellipsis.size() && text.substr(text.size() - ellipsis.size()) == ellipsis;
}

std::string with_stop(const std::string& text) { return ends_in_stop(text) ? text : text + "."; }

}  // namespace tolvan
