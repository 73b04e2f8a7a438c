/*
 * Cuts a THEN or ELSE part into statements while copying as few tokens as possible. ThenSource
 * owns the tokens and works out in advance which ELSE belongs to a view starting at each position.
 * ThenStatements keeps an offset and a count per statement, pointing into the source or, where a
 * statement is not one unbroken run, into its own copies; ThenStatementsSink fills these in from
 * walk_statements. Positions come from pointer differences, so views handed in must lie in the
 * source's tokens.
 */
#include "engine/then_parts.h"

#include <cstdint>
#include <functional>

#include "engine/statement_split.h"

namespace tolvan {

ThenSource::ThenSource(std::span<const Token> part) : tokens_(part.begin(), part.end()) {
    // Own ELSE of a view starting at a: the first ELSE e >= a whose IF count
    // minus ELSE count before it, depth(e), equals depth(a).
    const std::size_t n = tokens_.size();
    // For IF a THEN b ELSE c ELSE d the depths are 0 1 1 1 1 0 0 -1. A view from index 0 owns the
    // ELSE at 6, one from index 3 the ELSE at 4.
    std::vector<std::int64_t> depth(n);
    std::vector<bool> is_else(n);
    std::int64_t d = 0;
    bool any_else = false;
    for (std::size_t i = 0; i < n; ++i) {
        depth[i] = d;
        if (split_detail::item_is_word(tokens_[i], "IF")) {
            ++d;
        } else if (split_detail::item_is_word(tokens_[i], "ELSE")) {
            is_else[i] = true;
            any_else = true;
            --d;
        }
    }
    // The table stays empty, which own_else_index takes as no ELSE at all.
    if (!any_else) return;
    next_own_else_.assign(n, n);
    // Depths lie in [-n, n]: the nearest ELSE seen so far at each, scanning back.
    std::vector<std::size_t> nearest(2 * n + 1, n);
    for (std::size_t i = n; i-- > 0;) {
        const auto slot = static_cast<std::size_t>(depth[i] + static_cast<std::int64_t>(n));
        // Stored before it is read, so a view that starts at an ELSE finds that ELSE itself. The
        // value n means none.
        if (is_else[i]) nearest[slot] = i;
        next_own_else_[i] = nearest[slot];
    }
}

bool ThenSource::holds(std::span<const Token> view) const {
    // std::less orders pointers into different buffers too.
    const std::less<const Token*> before;
    const Token* begin = tokens_.data();
    const Token* end = begin + tokens_.size();
    // An empty view just past the last token still counts as held.
    return !before(view.data(), begin) && !before(end, view.data() + view.size());
}

std::optional<std::size_t> ThenSource::own_else_index(std::span<const Token> view) const {
    if (next_own_else_.empty() || view.empty()) return std::nullopt;
    const auto start = static_cast<std::size_t>(view.data() - tokens_.data());
    const std::size_t found = next_own_else_[start];
    // The table knows nothing of where a view ends, so an ELSE beyond it is rejected here, as is
    // the value n. The result counts from the view's start.
    if (found >= start + view.size()) return std::nullopt;
    return found - start;
}

// walk_statements' sink: views where it can, copies where it must.
struct ThenStatementsSink {
    ThenStatements& out;
    const Token* base;

    ThenStatements::Ref& open() { return out.refs_.back(); }
    // Moves the open statement to the end of copies_, where later items can simply be appended;
    // this works because only the last statement is ever open.
    void copy_out(ThenStatements::Ref& r) {
        if (r.copied) return;
        const std::size_t at = out.copies_.size();
        for (std::size_t i = 0; i < r.count; ++i) out.copies_.push_back(base[r.offset + i]);
        r.copied = true;
        r.offset = at;
    }
    void begin() { out.refs_.emplace_back(); }
    // Takes the item's address, so it needs a reference into the source. A skipped blank breaks
    // the run: with items 4 and 5 held and 7 arriving, 7 is not 4 + 2, so all three are copied.
    void add(const Token& t) {
        ThenStatements::Ref& r = open();
        const auto at = static_cast<std::size_t>(&t - base);
        if (r.count == 0) {
            r.offset = at;
        } else if (!r.copied && at != r.offset + r.count) {
            copy_out(r);
            out.copies_.push_back(t);
        } else if (r.copied) {
            out.copies_.push_back(t);
        }
        ++r.count;
    }
    void add_trimmed(const Token& t) {
        ThenStatements::Ref& r = open();
        if (r.count == 0) {
            r.copied = true;
            r.offset = out.copies_.size();
        }
        // The shortened text exists nowhere in the source, so the whole statement has to be
        // copied.
        copy_out(r);
        std::string text = std::get<std::string>(t);
        text.pop_back();
        out.copies_.emplace_back(std::move(text));
        ++r.count;
    }
    // An IF or REM statement runs to the end of the part: one view.
    void add_tail(std::span<const Token> tail) {
        open().offset = static_cast<std::size_t>(tail.data() - base);
        open().count = tail.size();
    }
    void end() {}
    bool first_is_data() const {
        const ThenStatements::Ref& r = out.refs_.back();
        if (r.count == 0) return false;
        return split_detail::item_is_word(r.copied ? out.copies_[r.offset] : base[r.offset], "DATA");
    }
};

ThenStatements::ThenStatements(std::shared_ptr<const ThenSource> source, std::span<const Token> part)
    : source_(std::move(source)), part_(part) {
    // Reads source_, as the parameter has been moved from.
    ThenStatementsSink sink{*this, source_->tokens().data()};
    split_detail::walk_statements(part, sink, true);
}

// Spans are built on request because copies_ may reallocate while it is being filled; offsets
// survive that. The index is not checked, and the span must not outlive this object.
std::span<const Token> ThenStatements::operator[](std::size_t i) const {
    const Ref& r = refs_[i];
    if (r.copied) return std::span<const Token>(copies_).subspan(r.offset, r.count);
    return source_->tokens().subspan(r.offset, r.count);
}

}  // namespace tolvan
