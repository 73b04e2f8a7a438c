// Any text given to the JSON reader: where nlohmann's own parser reads it,
// ours gives the same value with the same key order (a repeated key keeps
// its first place and its last value); where it fails, so does ours.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "json/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = tolvan::read_json_text(text, 64);
    const auto* value = std::get_if<tolvan::JsonValue>(&read);
    if (!value) return 0;
    tolvan::JsonValue expected;
    try {
        expected = tolvan::JsonValue::parse(text);
    } catch (const nlohmann::json::exception&) {
        __builtin_trap();  // ours read what the library refuses
    }
    if (value->dump() != expected.dump()) __builtin_trap();
    try {
        if (tolvan::parse_json(text).dump() != expected.dump()) __builtin_trap();
    } catch (const nlohmann::json::exception&) {
        __builtin_trap();
    }
    return 0;
}
