#pragma once
// Message catalogs and the interface language. English texts are the ids.
#include <string>
#include <string_view>

namespace tolvan {

void set_language(std::string_view code);
std::string get_language();
std::string _(std::string_view message_id);
std::string ngettext(std::string_view singular, std::string_view plural, long long n);

// Full path of the "locales" folder in the program folder, fixed when the
// language module starts.
std::string get_locale_dir();
// Points the catalog lookup at another folder (tests); takes effect at the
// next set_language.
void set_locale_dir_for_tests(std::string_view dir);

}  // namespace tolvan
