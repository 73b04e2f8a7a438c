#pragma once
// One finding of the program checker and the two entry points that ask for a
// check. Neither entry point throws: every problem is a finding in the list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/token.h"

namespace tolvan {

struct CheckIssue {
    std::optional<std::int64_t> line_number;  // none: a row without a usable line number
    std::int64_t row = 0;                     // editor row, from 1
    std::int64_t offset = 0;                  // first character of the row, in code points
    std::string message;                      // already translated

    // The line shown and spoken for the finding (format translated now).
    std::string text() const;
    bool operator==(const CheckIssue&) const = default;
};

// The editor's whole text, rows separated by line feeds.
std::vector<CheckIssue> check_program_text(std::string_view text);
// Program-line records (for instance a tokenized file): rows are positions, offsets 0.
std::vector<CheckIssue> check_program_lines(const std::vector<TolvanBasicLine>& basic_lines);

}  // namespace tolvan
