#pragma once
// The one-slot key buffer's value: a key number (Enter 13, a cursor-key
// code ...) or a typed text, and the text KEY$ reads from it.
#include <cstdint>
#include <string>
#include <variant>

namespace tolvan {

struct KeyBufferValue {
    std::variant<std::string, std::int64_t> value;

    KeyBufferValue() = default;
    KeyBufferValue(std::int64_t key_number) : value(key_number) {}
    KeyBufferValue(int key_number) : value(static_cast<std::int64_t>(key_number)) {}
    KeyBufferValue(std::string text) : value(std::move(text)) {}
    KeyBufferValue(const char* text) : value(std::string(text)) {}

    // Back to the empty text: nothing waits.
    void clear() { value = std::string(); }
    bool empty() const;
};

// What the program reads: a key number 0 to 255 as the one character of
// that code point (UTF-8, so ASC gives the number back), any other number
// as the empty text; a text unchanged.
std::string key_buffer_text(const KeyBufferValue& key);

}  // namespace tolvan
