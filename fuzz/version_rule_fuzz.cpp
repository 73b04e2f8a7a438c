// Any version file from the service host: the rule never fails, a valid
// text has a key, and the order of keys is a consistent one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/logic/version_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = raw.find('\n');
    const std::string_view first = tolvan::strip_version_text(raw.substr(0, cut));
    const std::string_view second =
        tolvan::strip_version_text(cut == std::string_view::npos ? std::string_view("1.0") : raw.substr(cut + 1));
    if (!tolvan::is_valid_version(first) || !tolvan::is_valid_version(second)) return 0;
    const auto a = tolvan::parse_ver(first);
    const auto b = tolvan::parse_ver(second);
    if (!a || !b) __builtin_trap();
    if (tolvan::compare_versions(*a, *a) != 0) __builtin_trap();
    if (tolvan::compare_versions(*a, *b) != -tolvan::compare_versions(*b, *a)) __builtin_trap();
    (void)tolvan::choose_candidate(*a, *b, a);
    return 0;
}
