#pragma once
// The statements of THEN and ELSE parts. Every part opened from one IF
// statement views one shared copy of that statement's part, so an IF nested
// in a THEN part copies no tokens and finds its own ELSE without a scan: a
// line of thousands of nested IFs costs time and memory in proportion to its
// length.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "language/token.h"

namespace tolvan {

// A copy of the tokens of an outermost THEN or ELSE part, with the own ELSE
// of every position found in advance.
class ThenSource {
public:
    explicit ThenSource(std::span<const Token> part);
    std::span<const Token> tokens() const { return tokens_; }
    // True when `view` lies within these tokens.
    bool holds(std::span<const Token> view) const;
    // What find_own_else_index gives for `view`, which this source holds.
    std::optional<std::size_t> own_else_index(std::span<const Token> view) const;

private:
    TokenList tokens_;
    // For each position, the first ELSE at or after it with as many IFs as
    // ELSEs between them; size() for none. Empty when the part has no ELSE.
    std::vector<std::size_t> next_own_else_;
};

// One part split into statements as split_line_into_commands splits it. A
// statement that is a run of the source's tokens is a view of them; one the
// split changed (blank items dropped, a trailing ":" cut off) is a copy.
class ThenStatements {
public:
    // `part` lies within `source`.
    ThenStatements(std::shared_ptr<const ThenSource> source, std::span<const Token> part);

    std::size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    std::span<const Token> operator[](std::size_t i) const;
    const std::shared_ptr<const ThenSource>& source() const { return source_; }
    std::span<const Token> part() const { return part_; }

private:
    struct Ref {
        bool copied = false;     // the items are in copies_, else in the source
        std::size_t offset = 0;  // of the first item
        std::size_t count = 0;
    };
    friend struct ThenStatementsSink;
    std::shared_ptr<const ThenSource> source_;
    std::span<const Token> part_;
    TokenList copies_;
    std::vector<Ref> refs_;
};

}  // namespace tolvan
