/*
 * Turns the bytes of a compiled message catalog into a table from id to translation, and the
 * plural rule in its header into an expression tree evaluated for each count. Loading a file reads
 * it whole and passes the bytes to the parser, which checks the magic number first because it
 * fixes the byte order of the words after it, then the table bounds, the entries and the header.
 * Stored ids and translations are views into one string the catalog owns, so results of a lookup
 * must not outlive it. A plural lookup evaluates the rule and picks that form from the
 * NUL-separated translation.
 */
#include "language/mo_catalog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <utility>

namespace tolvan {

// ---------------------------------------------------------------------------
// Plural rule

namespace {

// Deep nesting would recurse deeply while parsing and evaluating; real rules
// are a few levels deep.
constexpr int kMaxDepth = 100;      // depth of the expression tree
// One pair of parentheses costs nine levels, from conditional down to primary and back, so about
// 65 nested pairs fit. They add no node, which is why the tree depth alone would not bound the
// recursion.
constexpr int kMaxLevel = 600;      // recursion of the parser
constexpr std::size_t kMaxNodes = 1000;

using Kind = PluralExpression::Node::Kind;

// Recursive descent with one method per precedence level, loosest first. Each returns the index of
// the node for what it has read. Children are added before their parent, so a node refers only to
// earlier indices and the root comes last.
class PluralParser {
public:
    PluralParser(std::string_view text, std::vector<PluralExpression::Node>& nodes)
        : text_(text), nodes_(nodes) {}

    int parse_all() {
        int root = conditional(0);
        skip_space();
        // Text left after a complete expression, as in "n 1", is an error and is not ignored.
        if (pos_ != text_.size()) fail("unexpected text");
        return root;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw MoError(std::string("Bad plural form expression (") + what + "): " + std::string(text_));
    }

    void skip_space() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // Consumes the token only when it stands next. On failure nothing but white space has been
    // skipped, so callers can try one operator after another.
    bool accept(std::string_view token) {
        skip_space();
        if (text_.substr(pos_, token.size()) != token) return false;
        // A one-character operator must not be the start of a longer one.
        if (token.size() == 1 && pos_ + 1 < text_.size()) {
            // In "n <= 1" this refuses "<" because "=" follows, so the result does not depend on
            // the order in which callers try the operators.
            char next = text_[pos_ + 1];
            char c = token[0];
            if ((c == '<' || c == '>' || c == '!' || c == '=') && next == '=') return false;
            if ((c == '&' || c == '|') && next == c) return false;
        }
        pos_ += token.size();
        return true;
    }

    // The single place where nodes are made. Unused children stay -1. Checking the depth here
    // bounds the recursion of eval later.
    int add(Kind kind, int a = -1, int b = -1, int c = -1, std::uint64_t value = 0) {
        if (nodes_.size() >= kMaxNodes) fail("too long");
        PluralExpression::Node node;
        node.kind = kind;
        node.a = a;
        node.b = b;
        node.c = c;
        node.value = value;
        // A leaf has depth 1 and "n + 1 + 1" has depth 3. Such chains are read by a loop, so they
        // deepen the tree without raising the parser's level and need this separate limit.
        int depth = 1;
        for (int child : {a, b, c})
            if (child >= 0) depth = std::max(depth, depths_[child] + 1);
        if (depth > kMaxDepth) fail("too deeply nested");
        nodes_.push_back(node);
        depths_.push_back(depth);
        return static_cast<int>(nodes_.size() - 1);
    }

    // Called from conditional, unary and primary only. That is enough, because each way for the
    // parser to recurse into itself passes through one of them.
    void enter(int level) const {
        if (level > kMaxLevel) fail("too deeply nested");
    }

    int conditional(int level) {
        enter(level);
        int cond = logical_or(level + 1);
        // Both branches are read by conditional itself, so "a ? b : c ? d : e" groups as "a ? b :
        // (c ? d : e)".
        if (!accept("?")) return cond;
        int yes = conditional(level + 1);
        if (!accept(":")) fail("missing ':'");
        int no = conditional(level + 1);
        return add(Kind::Conditional, cond, yes, no);
    }

    int logical_or(int level) {
        // Left-associative, like the other binary levels: each further operator takes the tree so
        // far as its left child and the next tighter level as its right one.
        int left = logical_and(level + 1);
        while (accept("||")) left = add(Kind::Or, left, logical_and(level + 1));
        return left;
    }

    int logical_and(int level) {
        int left = equality(level + 1);
        while (accept("&&")) left = add(Kind::And, left, equality(level + 1));
        return left;
    }

    int equality(int level) {
        int left = relational(level + 1);
        for (;;) {
            if (accept("==")) left = add(Kind::Equal, left, relational(level + 1));
            else if (accept("!=")) left = add(Kind::NotEqual, left, relational(level + 1));
            else return left;
        }
    }

    int relational(int level) {
        int left = additive(level + 1);
        for (;;) {
            if (accept("<=")) left = add(Kind::LessEq, left, additive(level + 1));
            else if (accept(">=")) left = add(Kind::GreaterEq, left, additive(level + 1));
            else if (accept("<")) left = add(Kind::Less, left, additive(level + 1));
            else if (accept(">")) left = add(Kind::Greater, left, additive(level + 1));
            else return left;
        }
    }

    int additive(int level) {
        int left = multiplicative(level + 1);
        for (;;) {
            // "n - 1 - 1" becomes (n - 1) - 1, because the finished subtraction is the left
            // operand of the next.
            if (accept("+")) left = add(Kind::Add, left, multiplicative(level + 1));
            else if (accept("-")) left = add(Kind::Sub, left, multiplicative(level + 1));
            else return left;
        }
    }

    int multiplicative(int level) {
        int left = unary(level + 1);
        for (;;) {
            if (accept("*")) left = add(Kind::Mul, left, unary(level + 1));
            else if (accept("/")) left = add(Kind::Div, left, unary(level + 1));
            else if (accept("%")) left = add(Kind::Mod, left, unary(level + 1));
            else return left;
        }
    }

    int unary(int level) {
        enter(level);
        // The operand is read by unary, so "!!n" works and "!n == 1" means (!n) == 1.
        if (accept("!")) return add(Kind::Not, unary(level + 1));
        return primary(level + 1);
    }

    int primary(int level) {
        enter(level);
        skip_space();
        if (pos_ >= text_.size()) fail("unexpected end");
        char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            int inner = conditional(level + 1);
            if (!accept(")")) fail("missing ')'");
            return inner;
        }
        if (c == 'n') {
            ++pos_;
            // Keeps a longer name such as "nn" or "n1" from being taken for the variable.
            if (pos_ < text_.size() && is_ident_char(text_[pos_])) fail("unknown name");
            return add(Kind::Variable);
        }
        if (c >= '0' && c <= '9') {
            std::uint64_t value = 0;
            const char* first = text_.data() + pos_;
            const char* last = text_.data() + text_.size();
            auto [ptr, ec] = std::from_chars(first, last, value);
            // A number above 2^64 - 1 ends here as out of range instead of wrapping.
            if (ec != std::errc()) fail("bad number");
            pos_ += static_cast<std::size_t>(ptr - first);
            if (pos_ < text_.size() && is_ident_char(text_[pos_])) fail("bad number");
            return add(Kind::Number, -1, -1, -1, value);
        }
        fail("unexpected character");
    }

    static bool is_ident_char(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<PluralExpression::Node>& nodes_;
    // Runs parallel to nodes_, one depth per node; both grow only in add(), which reads a child's
    // depth by its node index.
    std::vector<int> depths_;
};

}  // namespace

PluralExpression PluralExpression::parse(std::string_view text) {
    PluralExpression expr;
    PluralParser parser(text, expr.nodes_);
    // The root is set only after the whole text has parsed; on a throw the partly filled
    // expression is dropped.
    expr.root_ = parser.parse_all();
    return expr;
}

std::uint64_t PluralExpression::evaluate(std::uint64_t n) const {
    // An expression that was never parsed has no root and gives 0.
    return root_ < 0 ? 0 : eval(root_, n);
}

std::uint64_t PluralExpression::eval(int index, std::uint64_t n) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    switch (node.kind) {
    case Kind::Number: return node.value;
    case Kind::Variable: return n;
    case Kind::Not: return eval(node.a, n) == 0 ? 1 : 0;
    // As in C, the right side is evaluated only when the left one does not settle the result; the
    // conditional likewise evaluates just the branch it takes.
    case Kind::And: return (eval(node.a, n) != 0 && eval(node.b, n) != 0) ? 1 : 0;
    case Kind::Or: return (eval(node.a, n) != 0 || eval(node.b, n) != 0) ? 1 : 0;
    case Kind::Conditional: return eval(node.a, n) != 0 ? eval(node.b, n) : eval(node.c, n);
    default: break;
    }
    // Only two-operand kinds get this far, so both child indices are valid.
    std::uint64_t left = eval(node.a, n);
    std::uint64_t right = eval(node.b, n);
    switch (node.kind) {
    case Kind::Mul: return left * right;
    case Kind::Div: return right == 0 ? 0 : left / right;
    case Kind::Mod: return right == 0 ? 0 : left % right;
    case Kind::Add: return left + right;
    // Wraps round below zero: "n - 2" for n = 1 is 2^64 - 1, so a rule cannot test for a negative
    // result.
    case Kind::Sub: return left - right;
    case Kind::Less: return left < right ? 1 : 0;
    case Kind::Greater: return left > right ? 1 : 0;
    case Kind::LessEq: return left <= right ? 1 : 0;
    case Kind::GreaterEq: return left >= right ? 1 : 0;
    case Kind::Equal: return left == right ? 1 : 0;
    case Kind::NotEqual: return left != right ? 1 : 0;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Catalog

namespace {

constexpr std::uint32_t kMagic = 0x950412deU;
// What the magic number looks like when a file of the opposite byte order is read with the default
// order.
constexpr std::uint32_t kMagicSwapped = 0xde120495U;

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// Bounds-checked access to the raw bytes. Offsets taken from the file pass through word() or
// span_at(), so text() expects a span that span_at() returned.
class Reader {
public:
    Reader(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    void set_swapped(bool swapped) { swapped_ = swapped; }

    std::uint32_t word(std::uint64_t offset) const {
        // The first test guards the subtraction, which would wrap round for an offset beyond the
        // end.
        if (offset > bytes_.size() || bytes_.size() - offset < 4) corrupt();
        auto b = [&](std::uint64_t i) {
            // Going through unsigned char stops bytes of 0x80 and above from being sign-extended
            // where char is signed.
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + i]));
        };
        if (!swapped_) return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
        return b(3) | (b(2) << 8) | (b(1) << 16) | (b(0) << 24);
    }

    struct Span {
        std::uint64_t offset, length;
    };
    // Where the index-th string of a table lies; checked to be inside the data.
    Span span_at(std::uint64_t table, std::uint64_t index) const {
        // A table row is two words, the length and then the offset. Both inputs come from 32-bit
        // values, so this sum cannot overflow 64 bits.
        std::uint64_t slot = table + index * 8;
        std::uint64_t length = word(slot);
        std::uint64_t offset = word(slot + 4);
        if (offset > bytes_.size() || bytes_.size() - offset < length) corrupt();
        return {offset, length};
    }
    std::string_view text(Span span) const { return bytes_.substr(span.offset, span.length); }

    [[noreturn]] void corrupt() const { throw MoError("File is corrupt: " + quoted(name_)); }

private:
    std::string_view bytes_;
    // A reference, so the caller's name must outlive the reader.
    const std::string& name_;
    bool swapped_ = false;
};

// The index-th of the NUL-separated forms, or none.
std::optional<std::string_view> nth_form(std::string_view forms, std::uint64_t index) {
    // For "a\0b", index 1 gives "b" and index 2 gives none. The index may be huge, since it comes
    // from the plural rule, but the loop stops once no NUL is left.
    for (std::uint64_t i = 0; i < index; ++i) {
        std::size_t nul = forms.find('\0');
        if (nul == std::string_view::npos) return std::nullopt;
        forms.remove_prefix(nul + 1);
    }
    return forms.substr(0, forms.find('\0'));
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Changes only A to Z, so the result does not depend on the locale.
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

MoCatalog MoCatalog::parse(std::string owned_bytes, const std::string& name) {
    MoCatalog catalog;
    // The string lives on the heap so that moving the catalog leaves its bytes in place. A short
    // string held directly in the object could move with it and leave the views dangling.
    catalog.data_ = std::make_unique<const std::string>(std::move(owned_bytes));
    const std::string_view bytes = *catalog.data_;
    Reader reader(bytes, name);
    // Tested before word(0), so that data of under four bytes is reported as a bad magic number
    // and not as corrupt.
    if (bytes.size() < 4) throw MoError("Bad magic number: " + quoted(name));
    std::uint32_t magic = reader.word(0);
    if (magic == kMagicSwapped) reader.set_swapped(true);
    else if (magic != kMagic) throw MoError("Bad magic number: " + quoted(name));

    std::uint32_t revision = reader.word(4);
    // The upper 16 bits hold the major revision. The lower 16, the minor one, are not checked:
    // 0x00010002 counts as major 1.
    std::uint32_t major = revision >> 16;
    if (major != 0 && major != 1)
        throw MoError("Bad version number " + std::to_string(major) + ": " + quoted(name));
    std::uint64_t count = reader.word(8);
    std::uint64_t originals = reader.word(12);
    std::uint64_t translations = reader.word(16);
    // Both tables must lie inside the data before anything is allocated.
    for (std::uint64_t table : {originals, translations})
        if (table > bytes.size() || (bytes.size() - table) / 8 < count) reader.corrupt();

    // A hostile file may point many entries at one long id, or at overlapping
    // ids. Each id (by its place in the file) is read and hashed once, and
    // ids together longer than the file cannot be separate strings: the load
    // stays proportional to the file's size.
    std::unordered_map<std::uint64_t, std::string_view*> seen;  // offset << 32 | length
    // The count is now known to be at most an eighth of the data's size, which bounds both
    // reservations.
    seen.reserve(static_cast<std::size_t>(count));
    catalog.entries_.reserve(static_cast<std::size_t>(count));
    std::uint64_t distinct_bytes = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const Reader::Span original = reader.span_at(originals, i);
        const std::string_view translation = reader.text(reader.span_at(translations, i));
        // Offset and length both come from 32-bit words, so the packed key loses no bits and two
        // keys match only for the same place and length.
        auto [place, fresh] = seen.try_emplace(original.offset << 32 | original.length, nullptr);
        if (!fresh) {
            *place->second = translation;  // a repeated id: the last entry wins
            continue;
        }
        distinct_bytes += original.length;
        if (distinct_bytes > bytes.size()) reader.corrupt();
        const std::string_view text = reader.text(original);
        // A plural entry's id is "singular\0plural"; it is looked up by the singular.
        auto [entry, added] = catalog.entries_.try_emplace(Key(text.substr(0, text.find('\0'))), translation);
        // The same singular found at another place in the file replaces the earlier translation
        // too.
        if (!added) entry->second = translation;
        // Pointers to elements of an unordered_map stay valid when it grows, so a later repeat can
        // overwrite this translation directly. It is set for each fresh id, so a repeat never
        // finds it null.
        place->second = &entry->second;
    }

    // The header is the translation stored under the empty id, made of lines such as "Language:
    // de".
    auto header = catalog.entries_.find(Key(std::string_view()));
    if (header != catalog.entries_.end()) {
        std::string_view text = header->second;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            // The split is at the first colon, so a value may itself contain colons. Lines without
            // one are skipped.
            std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            catalog.header_.emplace_back(ascii_lower(trim(line.substr(0, colon))),
                                         std::string(trim(line.substr(colon + 1))));
        }
        // The header is no translation: an empty id is never looked up.
        catalog.entries_.erase(header);
    }

    // Without this field, or with an empty one, plural_ stays unset and nplurals_ keeps its
    // default. The reference stays valid because header_ no longer changes.
    const std::string& forms = catalog.header_field("plural-forms");
    if (!forms.empty()) {
        // "nplurals=2; plural=n != 1;" is cut at the semicolons, and each part at its first equals
        // sign, so the rule arrives whole as "n != 1".
        std::string_view rest = forms;
        while (!rest.empty()) {
            std::size_t semi = rest.find(';');
            std::string_view part = trim(rest.substr(0, semi));
            rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            std::size_t eq = part.find('=');
            if (eq == std::string_view::npos) continue;
            std::string key = ascii_lower(trim(part.substr(0, eq)));
            std::string_view value = trim(part.substr(eq + 1));
            if (key == "nplurals") {
                int n = 0;
                auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                // The whole value must be a number of at least 1, so "2x" and "0" are refused.
                if (ec != std::errc() || ptr != value.data() + value.size() || n < 1)
                    throw MoError("Bad plural forms header: " + forms);
                catalog.nplurals_ = n;
            } else if (key == "plural") {
                catalog.plural_ = PluralExpression::parse(value);
            }
        }
        // A field that is present must supply a rule; nplurals alone is not enough.
        if (!catalog.plural_) throw MoError("Bad plural forms header: " + forms);
    }
    return catalog;
}

MoCatalog MoCatalog::load_file(const std::string& path) {
    // Takes the error number as an argument because errno may change before the message is built.
    auto system_error = [&](int err) {
        return MoError("[Errno " + std::to_string(err) + "] " + std::generic_category().message(err) + ": " +
                       quoted(path));
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw system_error(errno);
    std::string bytes;
    struct stat info {};
    int err = 0;
    if (::fstat(fd, &info) != 0) {
        err = errno;
    } else if (S_ISDIR(info.st_mode)) {
        // Opening a directory for reading succeeds, so it has to be turned into an error here.
        err = EISDIR;
    } else {
        char buffer[65536];
        for (;;) {
            // Reads until end of file and does not rely on the size from fstat, so short reads are
            // fine. A read interrupted by a signal is tried again.
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                bytes.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                err = errno;
                break;
            }
        }
    }
    ::close(fd);
    // Thrown only after the descriptor is closed, from the saved number, since close may overwrite
    // errno.
    if (err != 0) throw system_error(err);
    return parse(std::move(bytes), path);
}

std::optional<std::string_view> MoCatalog::find(std::string_view id) const {
    auto it = entries_.find(Key(id));
    if (it == entries_.end()) return std::nullopt;
    auto text = nth_form(it->second, 0);
    // An empty translation counts as untranslated, so the caller gets none.
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// The index is not checked against nplurals_; find_plural gives none for a form the entry lacks.
std::uint64_t MoCatalog::plural_index(std::uint64_t n) const {
    if (plural_) return plural_->evaluate(n);
    return n == 1 ? 0 : 1;
}

std::optional<std::string_view> MoCatalog::find_plural(std::string_view singular, std::uint64_t n) const {
    auto it = entries_.find(Key(singular));
    if (it == entries_.end()) return std::nullopt;
    // With the rule "n != 1", a count of 5 gives index 1, the second form, and a count of 1 gives
    // the first.
    std::uint64_t index = plural_index(n);
    auto text = nth_form(it->second, index);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

const std::string& MoCatalog::header_field(std::string_view key) const {
    // Static so that the returned reference stays valid when no field matches. If a field is
    // repeated, the first one answers.
    static const std::string empty;
    std::string lower = ascii_lower(key);
    for (const auto& [k, v] : header_)
        if (k == lower) return v;
    return empty;
}

}  // namespace tolvan
