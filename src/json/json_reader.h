#pragma once
// The program's reader of JSON text (settings.json, the program catalog):
// nlohmann's parser, with a cap on nesting and errors that say where the
// text went wrong in the user's words.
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
// byte-order mark (the parser would skip it silently).
std::variant<JsonValue, std::string> read_json_text(std::string_view text, int max_nesting);

// "The file is not valid JSON (line %(line)d, column %(column)d)." for the
// byte at `offset`, lines and columns counted in characters from 1.
std::string json_error_at(std::string_view text, std::size_t offset);

// Python's truth test, which the stored files and the catalog were written
// against: null, false, zero and empty texts, lists and objects are not set.
bool json_is_set(const JsonValue& value);

}  // namespace tolvan
