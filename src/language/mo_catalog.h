#pragma once
// Reader of compiled GNU gettext catalogs (.mo) and of the plural rule in
// their header. No toolkit and no C library gettext: the catalog is plain
// immutable data, so any thread may read it once it is built.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvan {

// A catalog that cannot be read or a plural rule that cannot be parsed.
class MoError : public std::runtime_error {
public:
    explicit MoError(const std::string& message) : std::runtime_error(message) {}
};

// The C expression of a Plural-Forms header: n, decimal integers, ! * / % + -
// < > <= >= == != && || ?: and parentheses. Evaluated in unsigned 64-bit
// arithmetic as GNU gettext does; division and remainder by zero give 0.
class PluralExpression {
public:
    // Throws MoError for a malformed or overly deep expression.
    static PluralExpression parse(std::string_view text);
    std::uint64_t evaluate(std::uint64_t n) const;

    struct Node {
        enum class Kind : std::uint8_t {
            Number, Variable, Not, Mul, Div, Mod, Add, Sub, Less, Greater, LessEq, GreaterEq,
            Equal, NotEqual, And, Or, Conditional
        };
        Kind kind = Kind::Number;
        std::uint64_t value = 0;
        int a = -1, b = -1, c = -1;
    };

private:
    std::uint64_t eval(int node, std::uint64_t n) const;
    std::vector<Node> nodes_;
    int root_ = -1;
};

class MoCatalog {
public:
    // Parses the bytes of a .mo file; `name` goes into error messages.
    // Throws MoError on a bad magic number, an unknown major revision,
    // offsets outside the data or a bad plural rule.
    static MoCatalog parse(std::string bytes, const std::string& name = "<memory>");
    // Reads and parses a file; throws MoError when it cannot be read.
    static MoCatalog load_file(const std::string& path);

    // The translation of `id`, or none. A plural entry answers with its first form.
    std::optional<std::string_view> find(std::string_view id) const;
    // The form of the plural entry `singular` for the count n, or none when
    // there is no entry or the rule picks a form the entry does not have.
    std::optional<std::string_view> find_plural(std::string_view singular, std::uint64_t n) const;
    // The header's plural rule; without one, index 0 for n == 1 and 1 otherwise.
    std::uint64_t plural_index(std::uint64_t n) const;

    std::size_t size() const { return entries_.size(); }
    int nplurals() const { return nplurals_; }
    const std::string& header_field(std::string_view key) const;

private:
    // Ids and translations are views into the file's bytes, kept once: a
    // damaged file whose entries all point at one large string costs no more
    // memory than the file itself. Plural forms are split when looked up.
    std::unique_ptr<const std::string> data_;
    // An id with its hash, computed once: the table never hashes a stored id
    // again, however long it is.
    struct Key {
        std::string_view text;
        std::size_t hash;
        explicit Key(std::string_view t) : text(t), hash(std::hash<std::string_view>{}(t)) {}
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept { return k.hash; }
    };
    struct KeyEqual {
        bool operator()(const Key& a, const Key& b) const noexcept { return a.hash == b.hash && a.text == b.text; }
    };
    std::unordered_map<Key, std::string_view, KeyHash, KeyEqual> entries_;
    std::vector<std::pair<std::string, std::string>> header_;  // lower-case keys
    std::optional<PluralExpression> plural_;
    int nplurals_ = 2;
};

}  // namespace tolvan
