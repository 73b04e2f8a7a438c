// Every message id in the sources has a Czech, Slovak and Spanish
// translation with the same placeholders, and no catalog repeats an id.
// A failure lists what is missing, ready to be copied into the .po files.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "language/unicode_text.h"

namespace fs = std::filesystem;

namespace {

// --- message ids in the C++ sources -----------------------------------------

struct CodeMessage {
    // The text after escapes are resolved and adjacent literals joined, so it can be compared
    // directly with an id read from a catalog.
    std::string id;
    std::optional<std::string> plural;
    // File and line of the call, as in x.cpp:4. call_arguments leaves it empty and messages()
    // fills it in.
    std::string where;
};

// Digits count as well, so a number also starts a word in messages(), which tells the two apart by
// the first character. Bytes of non-ASCII characters do not count.
bool is_ident(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A small C++ lexer: enough to skip comments, character literals and raw
// strings, and to read string literals with their escapes.
class SourceScanner {
public:
    SourceScanner(std::string text, std::string file) : s_(std::move(text)), file_(std::move(file)) {}

    // Makes one pass over the text and leaves pos_ at the end, so a second call finds nothing. The
    // order of the checks matters: comments go first, so a call inside one is not seen, and
    // literals go before words, because a prefix such as u8 or R would otherwise be read as an
    // identifier.
    std::vector<CodeMessage> messages() {
        std::vector<CodeMessage> found;
        while (pos_ < s_.size()) {
            if (skip_trivia()) continue;
            char c = s_[pos_];
            if (string_start()) {
                read_literal();
                continue;
            }
            if (c == '\'') {
                skip_quoted('\'');
                continue;
            }
            if (is_ident(c)) {
                std::size_t start = pos_;
                bool number = c >= '0' && c <= '9';
                // A number takes its digit separators and periods along. Otherwise the quote in
                // 1'000 would look like the start of a character literal and the rest of the line,
                // with any message in it, would be skipped.
                while (pos_ < s_.size() && (is_ident(s_[pos_]) || (number && (s_[pos_] == '\'' || s_[pos_] == '.'))))
                    ++pos_;
                std::string_view word(s_.data() + start, pos_ - start);
                // The whole word is compared, so my_ does not match, while tolvan::_ does because
                // the colons end the word before it.
                if (word == "_" || word == "ngettext") {
                    std::size_t line = line_of(start);
                    // When the arguments are not plain literals, scanning resumes right behind the
                    // word, so a call nested in them is still found. After a success pos_ stays
                    // behind the literals that were read.
                    std::size_t resume = pos_;
                    if (auto message = call_arguments(word == "ngettext")) {
                        message->where = file_ + ":" + std::to_string(line);
                        found.push_back(std::move(*message));
                    } else {
                        pos_ = resume;
                    }
                }
                continue;
            }
            ++pos_;
        }
        return found;
    }

private:
    // Counts the line breaks before the position, so lines start at 1. It runs from the start of
    // the text each time, which is why it is called for matching words and not for every token.
    std::size_t line_of(std::size_t at) const {
        return 1 + static_cast<std::size_t>(std::count(s_.begin(), s_.begin() + static_cast<long>(at), '\n'));
    }

    // Consumes one piece, a single blank or one comment, and tells whether it did; callers loop.
    // pos_ must be inside the text. An unclosed block comment takes the rest of the file.
    bool skip_trivia() {
        char c = s_[pos_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
            return true;
        }
        if (s_.compare(pos_, 2, "//") == 0) {
            std::size_t end = s_.find('\n', pos_);
            pos_ = end == std::string::npos ? s_.size() : end;
            return true;
        }
        if (s_.compare(pos_, 2, "/*") == 0) {
            std::size_t end = s_.find("*/", pos_ + 2);
            pos_ = end == std::string::npos ? s_.size() : end + 2;
            return true;
        }
        return false;
    }

    void skip_space() {
        while (pos_ < s_.size() && skip_trivia()) {}
    }

    // A backslash takes the next character with it, so an escaped quote does not end the literal.
    // A line break ends it too, which limits the damage of a stray quote to one line. pos_ may end
    // up past the text, so loops compare it with < and not with !=.
    void skip_quoted(char quote) {
        ++pos_;
        while (pos_ < s_.size() && s_[pos_] != quote && s_[pos_] != '\n') pos_ += s_[pos_] == '\\' ? 2 : 1;
        ++pos_;
    }

    // A string literal starts here: "", u8"", L"", u"", U"", or a raw form of one.
    bool string_start() const {
        std::size_t p = pos_;
        // u8 must be tried before u: with u first, the text u8"x" would leave p at the 8 and no
        // quote would be found. After the one prefix an R may follow, as in LR"(x)". Nothing is
        // consumed here.
        for (std::string_view prefix : {"u8", "u", "U", "L"})
            if (s_.compare(p, prefix.size(), prefix) == 0) {
                p += prefix.size();
                break;
            }
        if (p < s_.size() && s_[p] == 'R') ++p;
        return p < s_.size() && s_[p] == '"';
    }

    // Reads one literal at pos_ and returns its value (UTF-8).
    std::string read_literal() {
        bool raw = false;
        // Walks over the prefix to the quote. This relies on string_start() having returned true,
        // as the loop has no check for the end of the text.
        while (s_[pos_] != '"') {
            if (s_[pos_] == 'R') raw = true;
            ++pos_;
        }
        ++pos_;
        std::string value;
        if (raw) {
            std::size_t paren = s_.find('(', pos_);
            // The delimiter between the quote and the parenthesis is part of the end mark: R"SRC(
            // is closed by )SRC" and not by a plain )" inside. Escapes are not resolved in a raw
            // literal.
            std::string close = ")" + s_.substr(pos_, paren - pos_) + "\"";
            std::size_t end = s_.find(close, paren);
            if (end == std::string::npos) end = s_.size();
            value = s_.substr(paren + 1, end - paren - 1);
            pos_ = std::min(s_.size(), end + close.size());
            return value;
        }
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (c != '\\' || pos_ >= s_.size()) {
                value += c;
                continue;
            }
            char e = s_[pos_++];
            switch (e) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case 'a': value += '\a'; break;
            case 'b': value += '\b'; break;
            case 'f': value += '\f'; break;
            case 'v': value += '\v'; break;
            // Takes as many hex digits as follow, as C++ does, and keeps the low byte: \x41 gives
            // A.
            case 'x': {
                std::size_t start = pos_;
                while (pos_ < s_.size() && is_hex(s_[pos_])) ++pos_;
                std::uint32_t v = 0;
                std::from_chars(s_.data() + start, s_.data() + pos_, v, 16);
                value += static_cast<char>(v & 0xFF);
                break;
            }
            case 'u':
            case 'U': {
                std::size_t digits = e == 'u' ? 4 : 8;
                std::uint32_t v = 0;
                std::from_chars(s_.data() + pos_, s_.data() + std::min(s_.size(), pos_ + digits), v, 16);
                pos_ += digits;
                tolvan::append_utf8(value, v);
                break;
            }
            default:
                // An octal escape has up to three digits, the first of which is already in e. For
                // \101 the value goes 1, 8, 65, which is A.
                if (e >= '0' && e <= '7') {
                    std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                    for (int i = 0; i < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++i)
                        v = v * 8 + static_cast<std::uint32_t>(s_[pos_++] - '0');
                    value += static_cast<char>(v & 0xFF);
                } else {
                    value += e;  // \\ \" \' \?
                }
            }
        }
        ++pos_;
        return value;
    }

    // One or more adjacent literals, joined as the compiler joins them.
    std::optional<std::string> literal_sequence() {
        // Comments between the pieces are skipped like blanks. No literal at all, as in
        // _(variable), gives nullopt, which differs from the empty text of an empty literal.
        skip_space();
        if (pos_ >= s_.size() || !string_start()) return std::nullopt;
        std::string value;
        while (pos_ < s_.size() && string_start()) {
            value += read_literal();
            skip_space();
        }
        return value;
    }

    // Starts behind the function name. For ngettext it stops after the second literal and leaves
    // the count expression unread, so messages() scans that for further calls.
    std::optional<CodeMessage> call_arguments(bool plural) {
        skip_space();
        if (pos_ >= s_.size() || s_[pos_] != '(') return std::nullopt;
        ++pos_;
        auto first = literal_sequence();
        if (!first) return std::nullopt;
        CodeMessage message{*first, std::nullopt, {}};
        if (!plural) {
            // The literal must be the whole argument. If a macro name or an operator follows it,
            // the full id is not known here and the call is passed over.
            if (pos_ >= s_.size() || s_[pos_] != ')') return std::nullopt;
            return message;
        }
        if (pos_ >= s_.size() || s_[pos_] != ',') return std::nullopt;
        ++pos_;
        auto second = literal_sequence();
        if (!second) return std::nullopt;
        message.plural = *second;
        return message;
    }

    std::string s_;
    std::string file_;
    std::size_t pos_ = 0;
};

std::vector<CodeMessage> scan_sources(const fs::path& root) {
    std::vector<CodeMessage> all;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
    }
    // The directory walk has no fixed order. Sorting makes the reports the same from run to run
    // and decides which use of a repeated id comes first.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // Paths are taken relative to the parent of root, so a message in the tree is reported as
        // src/ and the rest of its path.
        SourceScanner scanner(buffer.str(), fs::relative(file, root.parent_path()).string());
        for (auto& m : scanner.messages()) all.push_back(std::move(m));
    }
    return all;
}

// --- .po files ------------------------------------------------------------------

struct PoEntry {
    std::string context;
    // Kept apart from the text, because an entry with an empty context is not the same as one
    // without context.
    bool has_context = false;
    std::string id;
    std::optional<std::string> plural;
    std::map<int, std::string> strings;  // msgstr is index 0
    bool fuzzy = false;
    int line = 0;
};

// Takes what lies between the first and the last quote, so a keyword before it is ignored and
// escaped quotes inside do no harm. A line with fewer than two quotes gives an empty text.
std::string po_unquote(std::string_view text) {
    std::size_t open = text.find('"');
    std::size_t close = text.rfind('"');
    std::string out;
    if (open == std::string_view::npos || close <= open) return out;
    for (std::size_t i = open + 1; i < close; ++i) {
        char c = text[i];
        if (c != '\\' || i + 1 >= close) {
            out += c;
            continue;
        }
        char e = text[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        default: out += e;
        }
    }
    return out;
}

// Reads line by line and fills one entry at a time. A keyword line sets target to the field it
// starts, and a line that begins with a quote extends that field. An entry is stored when the next
// one begins or the file ends.
std::vector<PoEntry> parse_po(const fs::path& path) {
    std::vector<PoEntry> entries;
    std::ifstream in(path);
    std::string line;
    PoEntry current;
    bool started = false;       // current has a msgid
    bool pending_fuzzy = false;
    std::string* target = nullptr;
    int number = 0;
    auto finish = [&] {
        if (started) entries.push_back(current);
        current = PoEntry{};
        started = false;
        // target points into current, whose old fields are gone after the reset, so it must not
        // outlive it.
        target = nullptr;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view l = line;
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        if (l.empty()) continue;
        if (l.front() == '#') {
            // A comment behind a translation belongs to the next entry, so the present one is
            // closed first. The fuzzy mark is held in pending_fuzzy, which finish() leaves alone,
            // until the next msgid takes it over.
            if (!current.strings.empty()) finish();
            // Obsolete entries are commented out with this mark. They are left out, and clearing
            // target keeps later text from being added to an old field.
            if (l.substr(0, 2) == "#~") {
                target = nullptr;
                continue;
            }
            if (l.substr(0, 2) == "#," && l.find("fuzzy") != std::string_view::npos) pending_fuzzy = true;
            continue;
        }
        if (l.front() == '"') {
            if (target != nullptr) *target += po_unquote(l);
            continue;
        }
        if (l.substr(0, 7) == "msgctxt") {
            finish();
            current.has_context = true;
            current.context = po_unquote(l);
            target = &current.context;
            continue;
        }
        // Must be tested before msgid, which is a prefix of it.
        if (l.substr(0, 12) == "msgid_plural") {
            current.plural = po_unquote(l);
            target = &*current.plural;
            continue;
        }
        if (l.substr(0, 5) == "msgid") {
            if (started || !current.strings.empty()) {
                // A msgid right after its msgctxt has to join the entry that is already open. In
                // that state started is false and there are no translations, so finish() is not
                // called and the context survives.
                bool keep_context = !started && current.has_context;
                if (!keep_context) finish();
            }
            started = true;
            current.line = number;
            current.fuzzy = pending_fuzzy;
            pending_fuzzy = false;
            current.id = po_unquote(l);
            target = &current.id;
            continue;
        }
        if (l.substr(0, 6) == "msgstr") {
            int index = 0;
            if (l.size() > 6 && l[6] == '[') std::from_chars(l.data() + 7, l.data() + l.size(), index);
            // A plain msgstr uses index 0, and msgstr[2] uses 2. Map elements stay in place when
            // others are added, so the pointer remains valid for the continuation lines.
            target = &current.strings[index];
            *target = po_unquote(l.substr(l.find(' ') == std::string_view::npos ? 6 : l.find(' ')));
            continue;
        }
    }
    // No further keyword follows the last entry, so it has to be stored here.
    finish();
    return entries;
}

// The header is the entry with an empty id and no context. The result is 0 when there is no such
// entry or it lacks the field.
int header_nplurals(const std::vector<PoEntry>& entries) {
    for (const PoEntry& e : entries) {
        if (!e.id.empty() || e.has_context) continue;
        const std::string& header = e.strings.count(0) ? e.strings.at(0) : std::string();
        std::size_t at = header.find("nplurals=");
        if (at == std::string::npos) return 0;
        int n = 0;
        std::from_chars(header.data() + at + 9, header.data() + header.size(), n);
        return n;
    }
    return 0;
}

// --- placeholders -----------------------------------------------------------------

// The placeholders of a Python-style format text, as a sorted multiset.
std::vector<std::string> placeholders(std::string_view text) {
    static constexpr std::string_view kConversions = "diouxXeEfFgGcrsa";
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t start = i++;
        if (i < text.size() && text[i] == '%') {
            // A doubled percent sign is counted too, so a translation that loses one is noticed.
            found.emplace_back("%%");
            continue;
        }
        // A named placeholder such as %(line_num)s has its name in parentheses. Flags, width and
        // precision, and length letters follow in this order, so %5.2f is taken as one piece.
        if (i < text.size() && text[i] == '(') {
            std::size_t close = text.find(')', i);
            i = close == std::string_view::npos ? text.size() : close + 1;
        }
        while (i < text.size() && std::string_view("#0- +").find(text[i]) != std::string_view::npos) ++i;
        while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '*' || text[i] == '.')) ++i;
        while (i < text.size() && (text[i] == 'h' || text[i] == 'l' || text[i] == 'L')) ++i;
        if (i < text.size() && kConversions.find(text[i]) != std::string_view::npos) {
            // A blank is a valid flag, so a bare percent sign in running text can form a
            // placeholder: 50% of yields "% o".
            found.emplace_back(text.substr(start, i - start + 1));
        } else {
            found.emplace_back(text.substr(start, std::min(text.size(), i + 1) - start));  // kept as written
            if (i >= text.size()) break;
        }
    }
    // Translations may put the words in another order, so sorted lists are compared. Repeated
    // placeholders stay in and must occur equally often.
    std::sort(found.begin(), found.end());
    return found;
}

// Writes the escapes that po_unquote reads back, so the reported text can be pasted into a catalog
// on one line.
std::string po_quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : " ") + s;
    return out.empty() ? "(none)" : out;
}

struct Catalog {
    std::string lang;
    std::vector<PoEntry> entries;
    // Points into entries, so that list must not grow or be replaced once the index is filled.
    // Entries with a context are left out.
    std::map<std::string, const PoEntry*> by_id;
};

// Sources and catalogs are read once for the whole suite and shared by the tests, which only read
// them.
class CatalogCompletenessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        code_ = new std::vector<CodeMessage>(scan_sources(fs::path(TOLVAN_SOURCE_DIR) / "src"));
        catalogs_ = new std::vector<Catalog>();
        for (const char* lang : {"cs", "sk", "es"}) {
            Catalog c;
            c.lang = lang;
            c.entries = parse_po(fs::path(TOLVAN_SOURCE_DIR) / "data" / "locales" / (std::string(lang) + ".po"));
            catalogs_->push_back(std::move(c));
        }
        // The index is built in a second pass, when the catalogs have all been added and their
        // entries are in their final place.
        for (Catalog& c : *catalogs_)
            for (const PoEntry& e : c.entries)
                if (!e.has_context) c.by_id.emplace(e.id, &e);  // the first of duplicates
    }
    static void TearDownTestSuite() {
        delete code_;
        delete catalogs_;
    }
    static std::vector<CodeMessage>* code_;
    static std::vector<Catalog>* catalogs_;
};

std::vector<CodeMessage>* CatalogCompletenessTest::code_ = nullptr;
std::vector<Catalog>* CatalogCompletenessTest::catalogs_ = nullptr;

TEST(SourceScannerTest, FindsLiteralsOfBothCallsWithConcatenationAndEscapes) {
    const std::string source = R"SRC(
        // _("in a comment") is no message
        /* ngettext("neither", "this", n) */
        auto a = tolvan::_("Plain %s");
        auto b = _("Joined " "text" u8" here");
        auto c = _("Tab\tquote\" backslash\\ newline\n \x41\101 \u00e1");
        auto d = ngettext("%d line", "%d lines",
                          count);
        auto e = _(variable);
        auto f = my_("not ours");
        char g = '"'; auto h = _("after a quote char");
        auto i = R"(_("inside a raw string"))";
        auto j = _(R"(raw id)");
        int k = 1'000; auto l = _("after a digit separator");
    )SRC";
    auto found = SourceScanner(source, "x.cpp").messages();
    std::vector<std::string> ids;
    for (const auto& m : found) ids.push_back(m.id + (m.plural ? " | " + *m.plural : ""));
    const std::vector<std::string> expected = {
        "Plain %s",
        "Joined text here",
        "Tab\tquote\" backslash\\ newline\n AA \xC3\xA1",
        "%d line | %d lines",
        "after a quote char",
        "raw id",
        "after a digit separator",
    };
    EXPECT_EQ(ids, expected);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].where, "x.cpp:4");
    EXPECT_EQ(found[3].where, "x.cpp:7");
}

TEST(PlaceholderTest, CollectsEveryKindAsAMultiset) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    // Expected lists are in byte order: capital X comes before d, and the percent sign before the
    // digit 5.
    const Case cases[] = {
        {"no placeholders", {}},
        {"%s and %d and %X", {"%X", "%d", "%s"}},
        {"%(line_num)s: %(err_msg)s %(line_num)s", {"%(err_msg)s", "%(line_num)s", "%(line_num)s"}},
        {"100%% done %5.2f", {"%%", "%5.2f"}},
        {"trailing %", {"%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(placeholders(c.text), c.expected);
    }
}

TEST_F(CatalogCompletenessTest, CatalogsHaveTheirHeaders) {
    // A new language in SetUpTestSuite needs its count here too, since at() throws for an unknown
    // key.
    const std::map<std::string, int> expected = {{"cs", 3}, {"sk", 3}, {"es", 2}};
    for (const Catalog& c : *catalogs_) {
        SCOPED_TRACE(c.lang);
        EXPECT_EQ(header_nplurals(c.entries), expected.at(c.lang));
    }
}

TEST_F(CatalogCompletenessTest, EveryMessageIdInTheSourcesIsTranslated) {
    // Without this check an empty scan, for example from a wrong path, would let the test pass
    // with nothing examined.
    ASSERT_FALSE(code_->empty()) << "no message ids found in the sources";
    for (const Catalog& c : *catalogs_) {
        const int nplurals = header_nplurals(c.entries);
        std::set<std::string> reported;
        std::string missing;
        for (const CodeMessage& m : *code_) {
            // An id used in several places is judged and reported once. Its first use decides
            // whether plural forms are expected.
            if (!reported.insert(m.id).second) continue;
            auto it = c.by_id.find(m.id);
            const PoEntry* e = it == c.by_id.end() ? nullptr : it->second;
            // A fuzzy entry counts as missing, even when it has a text.
            bool ok = e != nullptr && !e->fuzzy;
            if (ok && m.plural) {
                // The number of forms must match the header, so a catalog with nplurals=3 needs
                // three, and none of them may be empty.
                ok = e->plural.has_value() && static_cast<int>(e->strings.size()) == nplurals;
                for (const auto& [index, text] : e->strings) ok = ok && !text.empty();
            } else if (ok) {
                ok = !e->plural && e->strings.count(0) && !e->strings.at(0).empty();
            }
            if (ok) continue;
            missing += "\n# " + m.where + "\nmsgid " + po_quote(m.id) + "\n";
            if (m.plural) {
                missing += "msgid_plural " + po_quote(*m.plural) + "\n";
                // The stanza gets as many empty forms as the language has, ready to be filled in.
                for (int i = 0; i < nplurals; ++i) missing += "msgstr[" + std::to_string(i) + "] \"\"\n";
            } else {
                missing += "msgstr \"\"\n";
            }
        }
        EXPECT_TRUE(missing.empty()) << c.lang << ".po lacks translations:\n" << missing;
    }
}

TEST_F(CatalogCompletenessTest, TranslationsKeepThePlaceholdersOfTheirIds) {
    for (const Catalog& c : *catalogs_) {
        std::string wrong;
        for (const PoEntry& e : c.entries) {
            if (e.id.empty() && !e.has_context) continue;  // the header
            for (const auto& [index, text] : e.strings) {
                if (text.empty()) continue;  // untranslated, reported elsewhere
                auto got = placeholders(text);
                bool ok = got == placeholders(e.plural && index > 0 ? *e.plural : e.id);
                // Form 0 may follow either text. With the id "One line" and the plural "%d lines"
                // it may leave the number out or show it, while the later forms must match the
                // plural.
                if (!ok && e.plural && index == 0) ok = got == placeholders(*e.plural);
                if (!ok)
                    wrong += "\n  line " + std::to_string(e.line) + ": msgid " + po_quote(e.id) + " has " +
                             join(placeholders(e.plural && index > 0 ? *e.plural : e.id)) + ", msgstr[" +
                             std::to_string(index) + "] " + po_quote(text) + " has " + join(got);
            }
        }
        EXPECT_TRUE(wrong.empty()) << c.lang << ".po placeholders differ:" << wrong;
    }
}

TEST_F(CatalogCompletenessTest, NoCatalogRepeatsAMessageId) {
    for (const Catalog& c : *catalogs_) {
        std::map<std::pair<std::string, std::string>, int> first_line;
        std::string repeated;
        for (const PoEntry& e : c.entries) {
            // The mark in front of the context keeps an empty context apart from none, so the same
            // id may occur once in each.
            auto key = std::make_pair(e.has_context ? "\x04" + e.context : std::string(), e.id);
            // emplace leaves an existing key untouched, so the second and later repeats are all
            // reported against the line of the first.
            auto [it, inserted] = first_line.emplace(key, e.line);
            if (!inserted)
                repeated += "\n  line " + std::to_string(e.line) + ": msgid " + po_quote(e.id) + " (first at line " +
                            std::to_string(it->second) + ")";
        }
        EXPECT_TRUE(repeated.empty()) << c.lang << ".po repeats ids:" << repeated;
    }
}

}  // namespace
