#include "json/json_error_text.h"

#include "json/json_reader.h"
#include "language/lang.h"

namespace tolvan {

std::string json_error_text(const nlohmann::json::exception& e, std::string_view text) {
    // The library counts the bytes read, the one that failed included.
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return json_error_at(text, parse->byte > 0 ? parse->byte - 1 : 0);
    return _("The file is not valid JSON.");
}

}  // namespace tolvan
