// Any bytes as a message catalog and as a plural rule: the reader either
// rejects them with its own error or gives a catalog whose lookups are safe.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "language/mo_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto catalog = tolvan::MoCatalog::parse(std::string(bytes), "fuzz.mo");
        for (std::uint64_t n : {0ULL, 1ULL, 2ULL, 5ULL, 11ULL, 101ULL, ~0ULL}) {
            (void)catalog.plural_index(n);
            (void)catalog.find_plural("Program contains %d error.", n);
        }
        (void)catalog.find("Division by zero.");
    } catch (const tolvan::MoError&) {
    }
    try {
        const auto rule = tolvan::PluralExpression::parse(bytes);
        for (std::uint64_t n : {0ULL, 1ULL, 3ULL, 7ULL, 1000ULL, ~0ULL}) (void)rule.evaluate(n);
    } catch (const tolvan::MoError&) {
    }
    return 0;
}
