// Any text must tokenize, and every line must write back and tokenize again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "language/basic_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& line : tolvan::text_to_lines(text)) {
        const std::string back = line.to_text();
        (void)tolvan::text_to_lines(back);
    }
    return 0;
}
