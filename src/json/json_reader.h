#pragma once
// The program's reader of JSON text (settings.json, the program catalog,
// the language and Braille files): nlohmann's parser with a tree builder of
// our own that takes time linear in the text (the ordered container looks
// each key up in turn), a cap on nesting and errors that say where the text
// went wrong in the user's words.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace tolvan {

using JsonValue = nlohmann::ordered_json;

// The value the UTF-8 text holds, or the translated reason why it is no
// JSON text ("The file is not valid JSON (line 1, column 1)."). Refused
// before parsing: nesting deeper than `max_nesting` (the value's writer and
// its text form recurse), a NUL byte (the parser would stop there) and a
// byte-order mark (the parser would skip it silently). An object keeps its
// keys in the text's order; a key given twice keeps its first place and
// takes its last value. Once `cancel` is set, reading gives up within a few
// milliseconds and the result is the empty text.
std::variant<JsonValue, std::string> read_json_text(std::string_view text, int max_nesting,
                                                    const std::atomic<bool>* cancel = nullptr);

// JsonValue::parse in linear time: the same value, the same keys' rule as
// above, the same exceptions (nlohmann::json::exception) for text that is
// no JSON; a leading byte-order mark is skipped. No cap on nesting.
JsonValue parse_json(std::string_view text);

// Adds `key` at the end of the object `object` without looking for it: the
// caller knows the object does not hold it yet.
void append_member(JsonValue& object, std::string key, JsonValue value);

// "The file is not valid JSON (line %(line)d, column %(column)d)." for the
// byte at `offset`, lines and columns counted in characters from 1.
std::string json_error_at(std::string_view text, std::size_t offset);

// Python's truth test, which the stored files and the catalog were written
// against: null, false, zero and empty texts, lists and objects are not set.
bool json_is_set(const JsonValue& value);

}  // namespace tolvan
