// Any text typed or loaded as a program: tokenizing never fails, and each
// line can be laid out as text and stored as token bytes and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "language/basic_line.h"
#include "language/line_decoder.h"
#include "language/line_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& line : tolvan::text_to_lines(text)) {
        (void)tolvan::detokenize_line(line.tokens);
        if (line.line_number) (void)line.to_text();
        const auto bytes = tolvan::tokenize_line_tokens_to_bytes(line.tokens);
        (void)tolvan::detokenize_line_bytes_to_tokens(bytes);
    }
    return 0;
}
