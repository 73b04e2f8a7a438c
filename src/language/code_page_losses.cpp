/*
 * Finds, line by line, the characters that writing a program in the .bas code page would turn into
 * "?", and phrases the result for the user. Text tokens are decoded to code points, and those from
 * 0x80 up with no Kamenicky byte are gathered per line. Lines with at least one such letter become
 * records in input order, and describe_code_page_losses turns the records into one short text. No
 * state is kept between calls.
 */
#include "language/code_page_losses.h"

#include <algorithm>

#include "language/kamenicky.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// Lines named one by one; the rest are counted.
constexpr std::size_t kLinesNamed = 5;

// The string being filled also serves as the record of letters already seen. The caller passes the
// same one for all tokens of a line, so a letter that stands in two tokens is listed once.
void add_lost_letters(std::string_view text, std::u32string& letters) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Ill-formed bytes become "?" as well; they are named by the
        // replacement character.
        const char32_t ch = decode_utf8(text, pos).value_or(U'\uFFFD');
        if (ch < 0x80 || unicode_to_kamenicky(ch)) continue;
        if (letters.find(ch) == std::u32string::npos) letters.push_back(ch);
    }
}

}  // namespace

std::u32string letters_lost_in_line(const TolvanBasicLine& line) {
    std::u32string letters;
    if (line.raw_line) return letters;
    for (const Token& token : line.tokens)
        if (const std::string* text = token_text(token)) add_lost_letters(*text, letters);
    return letters;
}

std::vector<LineLetterLoss> code_page_losses(const std::vector<TolvanBasicLine>& lines) {
    std::vector<LineLetterLoss> losses;
    for (const TolvanBasicLine& line : lines) {
        std::u32string letters = letters_lost_in_line(line);
        if (!letters.empty()) losses.push_back({line.line_number, std::move(letters)});
    }
    return losses;
}

std::vector<LineLetterLoss> code_page_losses(const std::map<std::int64_t, TolvanBasicLine>& lines) {
    std::vector<LineLetterLoss> losses;
    for (const auto& [number, line] : lines) {
        std::u32string letters = letters_lost_in_line(line);
        // The map key is the number reported here, not the line_number inside the record.
        if (!letters.empty()) losses.push_back({number, std::move(letters)});
    }
    return losses;
}

std::string describe_code_page_losses(const std::vector<LineLetterLoss>& losses) {
    std::string text;
    // With 8 losing lines, five are named and the text ends in "and 3 more lines".
    const std::size_t named = std::min(losses.size(), kLinesNamed);
    for (std::size_t i = 0; i < named; ++i) {
        std::string letters;
        for (char32_t ch : losses[i].letters) {
            if (!letters.empty()) letters += ", ";
            append_utf8(letters, ch);
        }
        if (!text.empty()) text += "; ";
        text += format_message(_("line %d: %s"),
                               std::vector<MessageArg>{losses[i].line_number.value_or(0), letters});
    }
    if (losses.size() > named) {
        const auto more = static_cast<std::int64_t>(losses.size() - named);
        text += "; " + format_message(ngettext("and %d more line", "and %d more lines", more),
                                      std::vector<MessageArg>{more});
    }
    return text;
}

}  // namespace tolvan
