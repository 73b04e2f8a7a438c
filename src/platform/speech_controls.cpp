/*
 * Filters single bytes; the cast to unsigned matters because a signed char would make UTF-8 bytes
 * negative and drop them as controls.
 */
#include "platform/speech_controls.h"

namespace tolvan {

namespace {

bool is_dropped(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
}

}  // namespace

std::string without_speech_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!is_dropped(c)) out += c;
    return out;
}

}  // namespace tolvan
