// Any editor text given to the program check: the check returns normally,
// and every finding names a row of the text and that row's first character.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "checker/check_issue.h"
#include "language/unicode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Where each row starts, in code points, rows split at line feeds.
    std::vector<std::int64_t> row_starts{0};
    std::int64_t counted = 0;
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', start)) {
        counted += static_cast<std::int64_t>(tolvan::code_point_count(text.substr(start, at - start))) + 1;
        row_starts.push_back(counted);
        start = at + 1;
    }
    const auto length = static_cast<std::int64_t>(tolvan::code_point_count(text));

    std::vector<tolvan::CheckIssue> found;
    try {
        found = tolvan::check_program_text(text);
    } catch (...) {
        __builtin_trap();
    }
    for (const tolvan::CheckIssue& issue : found) {
        if (issue.row < 1 || issue.row > static_cast<std::int64_t>(row_starts.size())) __builtin_trap();
        if (issue.offset != row_starts[static_cast<std::size_t>(issue.row - 1)]) __builtin_trap();
        if (issue.offset < 0 || issue.offset >= length) __builtin_trap();
        if (issue.message.empty() || issue.text().empty()) __builtin_trap();
    }
    return 0;
}
