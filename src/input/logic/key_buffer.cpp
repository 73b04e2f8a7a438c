/*
 * Turns stored keys into text, one value at a time or a whole list replayed as line editing. Text
 * is tested for first, so the value left for std::get is a number.
 */
#include "input/logic/key_buffer.h"

#include "language/unicode_text.h"

namespace tolvan {

// A key number is never empty, not even 0, so it counts as waiting.
bool KeyBufferValue::empty() const {
    const auto* text = std::get_if<std::string>(&value);
    return text && text->empty();
}

std::string key_buffer_text(const KeyBufferValue& key) {
    if (const auto* text = std::get_if<std::string>(&key.value)) return *text;
    const std::int64_t number = std::get<std::int64_t>(key.value);
    if (number < 0 || number > 255) return {};
    return utf8_from_code_point(static_cast<char32_t>(number));
}

KeysTypedAhead keys_typed_ahead(const std::vector<KeyBufferValue>& keys) {
    KeysTypedAhead typed;
    for (const KeyBufferValue& key : keys) {
        if (const auto* text = std::get_if<std::string>(&key.value)) {
            typed.rest += *text;
            continue;
        }
        switch (std::get<std::int64_t>(key.value)) {
            case 13:
                typed.lines.push_back(std::move(typed.rest));
                // A moved-from string has no guaranteed content, so the next line needs this to
                // start empty.
                typed.rest.clear();
                break;
            // Takes back a whole code point, not one UTF-8 byte, and stops at the start of the
            // current line.
            case 8: {
                std::u32string cps = to_code_points(typed.rest);
                if (!cps.empty()) cps.pop_back();
                typed.rest = from_code_points(cps);
                break;
            }
            case 32: typed.rest += ' '; break;
            default: break;
        }
    }
    return typed;
}

}  // namespace tolvan
