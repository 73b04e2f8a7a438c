#pragma once
// The statement splitter's walk, shared by the public splitting operations
// and the line executor's allocation-light variant.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "language/token.h"

namespace tolvan::split_detail {

// What an item means to the splitter.
enum class ItemKind : std::uint8_t {
    Plain,
    Blank,          // a text that is empty or only white space
    Rem,            // REM in any letter case
    If,             // IF in any letter case
    Colon,          // exactly ":"
    ColonSuffixed,  // a longer text whose last character is ":"
};

ItemKind classify_item_slow(const std::string& s);

// One look at the item, with a fast answer for the usual short ASCII words.
inline ItemKind classify_item(const Token& t) {
    const std::string* s = token_text(t);
    if (!s) return ItemKind::Plain;  // a number's text is never a keyword or a colon
    const std::size_t n = s->size();
    if (n == 0) return ItemKind::Blank;
    const auto c0 = static_cast<unsigned char>((*s)[0]);
    if (c0 <= ' ' || c0 >= 0x80) return classify_item_slow(*s);
    const char last = (*s)[n - 1];
    if (n == 1) return last == ':' ? ItemKind::Colon : ItemKind::Plain;
    if (n == 2 && (c0 | 0x20) == 'i' && ((*s)[1] | 0x20) == 'f') return ItemKind::If;
    if (n == 3 && (c0 | 0x20) == 'r' && ((*s)[1] | 0x20) == 'e' && ((*s)[2] | 0x20) == 'm') return ItemKind::Rem;
    if (last == ':') return ItemKind::ColonSuffixed;
    if (static_cast<unsigned char>(last) >= 0x80 && n <= 8) return classify_item_slow(*s);
    return ItemKind::Plain;
}

// A text item that is empty or holds only white space.
inline bool is_blank_item(const Token& t) { return classify_item(t) == ItemKind::Blank; }
// The item's text form upper-cased equals `upper` (an ASCII keyword).
bool item_is_word(const Token& t, std::string_view upper);

// Walks the items of one line as _split_line_into_commands does and reports
// the statements to `sink`:
//   sink.begin()                      a statement starts,
//   sink.add(const Token&)            an item of it,
//   sink.add_trimmed(const Token&)    an item without its last character ":",
//   sink.add_tail(span)               optional: the rest of the line as the
//                                     items of a REM or IF statement (only
//                                     with `keep_blanks_in_tail`),
//   sink.end()                        the statement ends,
//   sink.first_is_data()              the open statement begins with DATA.
// With `keep_blanks_in_tail` false, blank items of a REM or IF tail are
// dropped too (the line executor drops them anyway).
template <class Sink>
void walk_statements(std::span<const Token> tokens, Sink& sink, bool keep_blanks_in_tail) {
    bool open = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (classify_item(t)) {
            case ItemKind::Blank:
                continue;
            case ItemKind::Rem:
            case ItemKind::If:
                if (open && sink.first_is_data()) {
                    sink.add(t);
                    continue;
                }
                if (open) sink.end();
                sink.begin();
                // A sink that can take the whole tail as one view is spared
                // a walk over it (IFs nested in THEN parts would repeat it).
                if constexpr (requires { sink.add_tail(tokens.subspan(i)); }) {
                    if (keep_blanks_in_tail) {
                        sink.add_tail(tokens.subspan(i));
                        sink.end();
                        return;
                    }
                }
                for (std::size_t j = i; j < tokens.size(); ++j)
                    if (keep_blanks_in_tail || classify_item(tokens[j]) != ItemKind::Blank) sink.add(tokens[j]);
                sink.end();
                return;
            case ItemKind::ColonSuffixed:
                if (!open) sink.begin();
                sink.add_trimmed(t);
                sink.end();
                open = false;
                continue;
            case ItemKind::Colon:
                if (open) {
                    sink.end();
                    open = false;
                }
                continue;
            case ItemKind::Plain:
                break;
        }
        if (!open) {
            sink.begin();
            open = true;
        }
        sink.add(t);
    }
    if (open) sink.end();
}

}  // namespace tolvan::split_detail
