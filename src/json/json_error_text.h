#pragma once
// The JSON reader's error as the user reads it in a report.
#include <string>

#include <nlohmann/json.hpp>

namespace tolvan {

// The reader's text without its internal "[json.exception...] " tag.
std::string json_error_text(const nlohmann::json::exception& e);

}  // namespace tolvan
