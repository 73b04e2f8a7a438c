#include "input/logic/key_buffer.h"

#include "language/unicode_text.h"

namespace tolvan {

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

}  // namespace tolvan
