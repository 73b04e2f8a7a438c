#pragma once
// application/x-www-form-urlencoded, as the usage ping sends it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvan {

// ASCII letters, digits and "_.-~" kept, a blank as "+", every other UTF-8
// byte as upper-case %XX.
std::string form_encode(std::string_view text);
// name=value pairs joined by "&", in the given order.
std::string form_body(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace tolvan
