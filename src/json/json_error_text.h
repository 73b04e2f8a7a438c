#pragma once
// The JSON reader's error as the user reads it in a report.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tolvan {

// Where `text` stops being JSON, in the interface language ("The file is not
// valid JSON (line 1, column 7)."); never the library's English.
std::string json_error_text(const nlohmann::json::exception& e, std::string_view text);

}  // namespace tolvan
