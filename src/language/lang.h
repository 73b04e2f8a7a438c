#pragma once
// Message catalogs and the interface language. English texts are the ids.
#include <string>
#include <string_view>

namespace tolvan {

void set_language(std::string_view code);
std::string get_language();
std::string _(std::string_view message_id);
std::string ngettext(std::string_view singular, std::string_view plural, long long n);

}  // namespace tolvan
