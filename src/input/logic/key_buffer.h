#pragma once
// The one-slot key buffer's value: a key number (Enter 13, a cursor-key
// code ...) or a typed text, and the text KEY$ reads from it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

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

// What keys stored for a program that never read them leave in the input
// field once the run is over, as a terminal keeps what was typed ahead: the
// lines ended with Enter (13), in order, and the text typed after the last
// one. Backspace (8) takes back the character before it, Space (32) is a
// space; keys that edit no line there (Escape, Delete, the cursor keys,
// the other control codes) are left out.
struct KeysTypedAhead {
    std::vector<std::string> lines;
    std::string rest;
};
KeysTypedAhead keys_typed_ahead(const std::vector<KeyBufferValue>& keys);

}  // namespace tolvan
