#pragma once
// The statement splitter's walk, shared by the public splitting operations
// and the line executor's allocation-light variant.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "language/token.h"

namespace tolvan::split_detail {

// A text item that is empty or holds only white space.
bool is_blank_item(const Token& t);
// The item's text form upper-cased equals `upper` (an ASCII keyword).
bool item_is_word(const Token& t, std::string_view upper);

// Walks the items of one line as _split_line_into_commands does and reports
// the statements to `sink`:
//   sink.begin()                      a statement starts,
//   sink.add(const Token&)            an item of it,
//   sink.add_trimmed(const Token&)    an item without its last character ":",
//   sink.end()                        the statement ends.
// With `keep_blanks_in_tail` false, blank items of a REM or IF tail are
// dropped too (the line executor drops them anyway).
template <class Sink>
void walk_statements(std::span<const Token> tokens, Sink& sink, bool keep_blanks_in_tail) {
    bool open = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (is_blank_item(t)) continue;
        const bool rem = item_is_word(t, "REM");
        if (rem || item_is_word(t, "IF")) {
            if (open && sink.first_is_data()) {
                sink.add(t);
                continue;
            }
            if (open) sink.end();
            sink.begin();
            for (std::size_t j = i; j < tokens.size(); ++j)
                if (keep_blanks_in_tail || !is_blank_item(tokens[j])) sink.add(tokens[j]);
            sink.end();
            return;
        }
        const std::string* s = token_text(t);
        if (s && s->size() > 1 && s->back() == ':') {
            if (!open) { sink.begin(); open = true; }
            sink.add_trimmed(t);
            sink.end();
            open = false;
            continue;
        }
        if (s && *s == ":") {
            if (open) { sink.end(); open = false; }
            continue;
        }
        if (!open) { sink.begin(); open = true; }
        sink.add(t);
    }
    if (open) sink.end();
}

}  // namespace tolvan::split_detail
