// Any help index or page: its links, page names and sections are found
// without failing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "help/logic/help_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = tolvan::normalize_line_ends(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const tolvan::HelpLink& link : tolvan::scan_help_links(text)) {
        if (tolvan::is_remote_target(link.target)) continue;
        (void)tolvan::page_file_name(link.target);
    }
    (void)tolvan::scan_h2_sections(text);
    return 0;
}
