// Any token bytes as a line of the program image: the decoder never fails,
// and what it makes can be stored again and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "language/line_decoder.h"
#include "language/line_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto tokens = tolvan::detokenize_line_bytes_to_tokens(bytes);
    const auto stored = tolvan::tokenize_line_tokens_to_bytes(tokens);
    (void)tolvan::detokenize_line_bytes_to_tokens(stored);
    return 0;
}
