#pragma once
// Python-style message formatting: %s, %d, %X, %% and %(name)s. Never throws
// on a missing or mistyped placeholder (the placeholder is kept as written).
// Integers print as integers, doubles in the plain number form (5.0).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tolvan {

using MessageArg = std::variant<std::string, std::int64_t, double>;
using NamedArgs = std::vector<std::pair<std::string, MessageArg>>;

std::string format_message(std::string_view fmt, const NamedArgs& named);
std::string format_message(std::string_view fmt, const std::vector<MessageArg>& positional);

// `text` with a line end after it unless it already ends its line: a
// message shown in the output area never runs on into what follows.
std::string ending_its_line(std::string text);

}  // namespace tolvan
