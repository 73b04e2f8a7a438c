#pragma once
// What a tokenized program file takes from the editor: its numbered lines.
// The other non-blank lines are counted, so that the user hears that they
// were left out (the editor counts as saved afterwards, and the close would
// no longer ask about them).
#include <cstddef>
#include <string_view>
#include <vector>

#include "language/token.h"

namespace tolvan {

struct TokenizedSaveLines {
    std::vector<TolvanBasicLine> lines;  // line number 0 or more, in editor order
    std::size_t left_out = 0;            // non-blank lines without such a number
};

TokenizedSaveLines tokenized_save_lines(std::string_view editor_text);

}  // namespace tolvan
