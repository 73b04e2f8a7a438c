#pragma once
// What a tokenized file would lose: the characters of program lines that
// the .bas code page lacks (they are written as "?"), line by line, and
// the short text that tells the user which lines lose which letters.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "language/token.h"

namespace tolvan {

struct LineLetterLoss {
    std::optional<std::int64_t> line_number;
    std::u32string letters;  // each lost character once, in order of first use
};

// The characters of one line that the code page lacks. A line read from a
// tokenized file keeps its bytes and loses nothing.
std::u32string letters_lost_in_line(const TolvanBasicLine& line);

// The lines that lose something, in the order given.
std::vector<LineLetterLoss> code_page_losses(const std::vector<TolvanBasicLine>& lines);
std::vector<LineLetterLoss> code_page_losses(const std::map<std::int64_t, TolvanBasicLine>& lines);

// "line 10: Ñ; line 20: ¿, ¡" in the interface language; past the first
// few lines only their count, so that the spoken text stays short.
std::string describe_code_page_losses(const std::vector<LineLetterLoss>& losses);

}  // namespace tolvan
