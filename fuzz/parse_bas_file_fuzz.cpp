// Any bytes as a .bas file: the reader must never crash, hang or leak, and
// every line it returns must survive the program image's round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "language/bas_format.h"
#include "language/line_decoder.h"
#include "language/line_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto result = tolvan::parse_bas_bytes(bytes);
    for (const auto& line : result.lines_list) {
        if (!line.line_number || *line.line_number < 0 || *line.line_number > 65535) std::abort();
        if (!line.raw_line || line.raw_line->size() > size) std::abort();
        (void)tolvan::detokenize_line_bytes_to_tokens(*line.raw_line);
        (void)tolvan::tokenize_line_tokens_to_bytes(line.tokens);
    }
    return 0;
}
