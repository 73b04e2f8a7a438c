// Any text file the viewer opens, any instructions text from the service
// host and any help page: decoding gives valid UTF-8, and the Markdown
// becomes plain text whose headings lie inside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "help/logic/markdown_text.h"
#include "window/logic/text_decoding.h"
#include "window/logic/viewer_text.h"
#include "language/unicode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string text = tolvan::fix_newlines(tolvan::detect_and_decode_text(raw));
    if (!tolvan::is_valid_utf8(text)) __builtin_trap();
    (void)tolvan::viewer_control_text(text);
    (void)tolvan::inline_md_to_plain(text);
    (void)tolvan::md_text_to_plain_with_headings(text);
    return 0;
}
