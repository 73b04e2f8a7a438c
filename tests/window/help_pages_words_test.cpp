// The shipped help pages against the built program, in each language: every
// text a page quotes outside code is something the program says or shows (a
// message of the language's catalog, whole or one of its lines, a
// placeholder standing for any words), and every key a page names with a
// modifier, and every function key, is one the program answers: a shortcut
// of the built menu bar, Alt with a menu's letter, a key of the shared text
// field keys, or one of the window's own keys below. Each translated page
// quotes the messages its English page quotes, in order. And each language
// names a key by one word in its catalog and its pages alike.
#include <wx/menu.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/frame_wiring.h"
#include "window/logic/platform_helpers.h"
#include "window/logic/text_field_keys.h"
#include "dialogs/logic/menu_tree.h"
#include "dialogs/menu_nodes.h"
#include "help/logic/help_topics.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

// Keys that no menu item carries, taken by the window's key handlers:
// Ctrl+E and Ctrl+B change the key echo and the keyboard type, F10 opens
// the menu bar at its first menu.
const std::set<std::string> kWindowOwnKeys = {"Ctrl+E", "Ctrl+B", "F10"};

void use_help_language(const std::string& code) {
    set_locale_dir_for_tests((fs::path(TOLVAN_STAGE_DIR) / "locales").string());
    activate_language(code);
    install_toolkit_translations(code);
}

std::string help_words_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t mo_word_at(const std::string& data, std::size_t at) {
    std::uint32_t value = 0;
    if (at + 4 <= data.size()) std::memcpy(&value, data.data() + at, 4);
    return value;
}

// Every (id, translation) of a built little-endian .mo catalog; a plural
// entry gives each of its forms.
std::vector<std::pair<std::string, std::string>> catalog_entries(const fs::path& mo) {
    const std::string data = help_words_file_bytes(mo);
    std::vector<std::pair<std::string, std::string>> out;
    if (mo_word_at(data, 0) != 0x950412deu) return out;
    const std::uint32_t count = mo_word_at(data, 8);
    const std::uint32_t ids = mo_word_at(data, 12);
    const std::uint32_t texts = mo_word_at(data, 16);
    const auto string_at = [&](std::uint32_t table, std::uint32_t i) {
        const std::uint32_t length = mo_word_at(data, table + 8 * i);
        const std::uint32_t offset = mo_word_at(data, table + 8 * i + 4);
        return offset + length <= data.size() ? data.substr(offset, length) : std::string();
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string id = string_at(ids, i);
        const std::string text = string_at(texts, i);
        if (id.empty()) continue;  // the header
        std::size_t id_end = id.find('\0');
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            out.emplace_back(id.substr(0, id_end), text.substr(start, end - start));
        out.emplace_back(id.substr(0, id_end), text.substr(start));
    }
    return out;
}

// The program's messages as the page's reader meets them: each message id
// with its translation (the id itself in English), without the "&" of a
// mnemonic, and the application's name. Call with `lang` active.
std::vector<std::pair<std::string, std::string>> program_messages(const std::string& lang) {
    const auto entries = catalog_entries(fs::path(TOLVAN_STAGE_DIR) / "locales" / (lang == "en" ? "cs" : lang) /
                                         "LC_MESSAGES" / "tolvan.mo");
    std::vector<std::pair<std::string, std::string>> messages;
    for (const auto& [id, text] : entries) {
        std::string shown = lang == "en" ? id : text;
        if (const auto amp = shown.find('&'); amp != std::string::npos && shown.find("&&") == std::string::npos)
            shown.erase(amp, 1);
        messages.emplace_back(id, std::move(shown));
    }
    messages.emplace_back("(the application's name)", get_app_name());
    return messages;
}

std::vector<std::string> program_texts(const std::string& lang) {
    std::vector<std::string> texts;
    for (auto& [id, shown] : program_messages(lang)) texts.push_back(std::move(shown));
    return texts;
}

// A placeholder (%s, %d, %X, %(name)s) of a message stands for any text that
// is not empty.
bool matches_message(std::string_view quote, std::string_view message) {
    if (message.empty()) return quote.empty();
    if (message[0] == '%' && message.size() > 1 && message[1] != '%') {
        std::size_t skip = 1;
        if (message[1] == '(') {
            const std::size_t close = message.find(')');
            if (close == std::string_view::npos) return false;
            skip = close + 1;
        }
        if (skip < message.size()) ++skip;  // the conversion letter
        for (std::size_t taken = 1; taken <= quote.size(); ++taken) {
            if (matches_message(quote.substr(taken), message.substr(skip))) return true;
        }
        return false;
    }
    const std::size_t literal = message[0] == '%' ? 2 : 1;  // "%%" is one "%"
    return !quote.empty() && quote[0] == message[0] && matches_message(quote.substr(1), message.substr(literal));
}

// The quote is the text, or one of its lines.
bool quote_is_text(const std::string& quote, const std::string& text) {
    if (matches_message(quote, text)) return true;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        if (matches_message(quote, std::string_view(text).substr(start, end - start))) return true;
    }
    return start > 0 && matches_message(quote, std::string_view(text).substr(start));
}

bool is_a_program_text(const std::string& quote, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (quote_is_text(quote, text)) return true;
    }
    return false;
}

// The message ids whose texts the quote can be.
std::set<std::string> quoted_ids(const std::string& quote,
                                 const std::vector<std::pair<std::string, std::string>>& messages) {
    std::set<std::string> ids;
    for (const auto& [id, shown] : messages) {
        if (quote_is_text(quote, shown)) ids.insert(id);
    }
    return ids;
}

// The page's text without its code: `spans` and fenced blocks.
std::string prose_of(const std::string& page) {
    std::string out;
    bool fenced = false;
    std::size_t start = 0;
    while (start < page.size()) {
        std::size_t end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        const std::string line = page.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("```")) {
            fenced = !fenced;
            continue;
        }
        if (fenced) continue;
        bool in_code = false;
        for (const char c : line) {
            if (c == '`') in_code = !in_code;
            else if (!in_code) out += c;
        }
        out += '\n';
    }
    return out;
}

// The quotes of a page in its language's quotation marks. English opens
// and closes with the same mark, so a label that holds a quote of its own,
// "Announce "Running" when starting a program", nests: a mark after a blank,
// a "(" or the start opens, any other closes.
std::vector<std::string> quotes_of(const std::string& prose, const std::string& lang) {
    std::vector<std::string> quotes;
    if (lang == "en") {
        int depth = 0;
        std::size_t from = 0;
        for (std::size_t at = 0; at < prose.size(); ++at) {
            if (prose[at] != '"') continue;
            const char before = at == 0 ? ' ' : prose[at - 1];
            if (before == ' ' || before == '\n' || before == '(') {
                if (depth++ == 0) from = at + 1;
            } else if (depth > 0 && --depth == 0) {
                quotes.push_back(prose.substr(from, at - from));
            }
        }
        return quotes;
    }
    const std::string open = lang == "es" ? "«" : "„";
    const std::string close = lang == "es" ? "»" : "“";
    for (std::size_t at = prose.find(open); at != std::string::npos;) {
        const std::size_t from = at + open.size();
        const std::size_t to = prose.find(close, from);
        if (to == std::string::npos) break;
        quotes.push_back(prose.substr(from, to - from));
        at = prose.find(open, to + close.size());
    }
    return quotes;
}

// "Ctrl+Shift+S", "Alt+F", "Shift+F1", "F10": the keys a page names with a
// modifier and a letter, digit or function key, or a function key alone,
// written with the menu's names of the modifiers.
std::vector<std::string> help_keys_of(const std::string& prose) {
    static const std::vector<std::pair<std::string, std::string>> kModifiers = {
        {"Ctrl+", "Ctrl+"}, {"Shift+", "Shift+"}, {"Alt+", "Alt+"}, {"Mayúsculas+", "Shift+"}};
    const auto is_digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    const auto is_word_char = [&](unsigned char c) {
        return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    };
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < prose.size()) {
        if (i > 0 && (is_word_char(static_cast<unsigned char>(prose[i - 1])) || prose[i - 1] == '+')) {
            ++i;
            continue;
        }
        std::size_t at = i;
        std::string key;
        for (bool more = true; more;) {
            more = false;
            for (const auto& [local, menu] : kModifiers) {
                if (prose.compare(at, local.size(), local) == 0) {
                    key += menu;
                    at += local.size();
                    more = true;
                }
            }
        }
        std::size_t end = at;
        while (end < prose.size() && is_word_char(static_cast<unsigned char>(prose[end]))) ++end;
        const std::string name = prose.substr(at, end - at);
        const bool function_key = name.size() >= 2 && name[0] == 'F' && is_digit(static_cast<unsigned char>(name[1])) &&
                                  name.find_first_not_of("0123456789", 1) == std::string::npos;
        const bool single = name.size() == 1;
        if (function_key || (single && !key.empty())) keys.push_back(key + name);
        i = end > i ? end : i + 1;
    }
    return keys;
}

struct BuiltBar {
    std::set<std::string> shortcuts;
    std::set<std::string> alt_letters;
};

void collect_shortcuts(const MenuNode& node, std::set<std::string>& out) {
    if (!node.shortcut.empty()) out.insert(node.shortcut);
    for (const MenuNode& child : node.children) collect_shortcuts(child, out);
}

// The menu table's shortcuts (Ctrl+F6 has no item) and those the bar shows;
// Alt with the letter each title of the bar marks.
BuiltBar built_bar(MyFrame& frame) {
    BuiltBar out;
    for (const MenuRow& row : menu_table(frame)) {
        if (row.shortcut) out.shortcuts.insert(row.shortcut);
    }
    wxMenuBar& bar = *frame.GetMenuBar();
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
        collect_shortcuts(menu_bar_node(bar, i), out.shortcuts);
        const std::string letter = to_upper(menu_title_mnemonic(bar.GetMenuLabel(i).utf8_string()));
        if (!letter.empty()) out.alt_letters.insert("Alt+" + letter);
    }
    return out;
}

// A key of the text fields' shared map: F6, F7 and F8 for Backspace,
// Delete and Enter, Shift+F6 for deleting the line.
bool is_text_field_key(const std::string& key) {
    KeyPress press;
    std::string name = key;
    if (name.starts_with("Shift+")) {
        press.shift = true;
        name = name.substr(6);
    }
    if (name.size() < 2 || name[0] != 'F' || name.find('+') != std::string::npos) return false;
    press.key_code = 340 + std::stoi(name.substr(1)) - 1;  // the toolkit's WXK_F1 is 340
    return get_mapped_key_code(press) != press.key_code || is_clear_line_key(press);
}

class HelpPagesWordsTest : public WindowTest {
protected:
    void TearDown() override {
        WindowTest::TearDown();
        use_help_language("en");
    }
};

TEST_F(HelpPagesWordsTest, QuotedTextsAreTheProgramsAndNamedKeysAreAnswered) {
    ASSERT_EQ(WXK_F1, 340);
    for (const char* lang : {"cs", "en", "es", "sk"}) {
        SCOPED_TRACE(lang);
        use_help_language(lang);
        open_window();
        const BuiltBar bar = built_bar(*frame);
        close_window();
        const std::vector<std::string> texts = program_texts(lang);
        ASSERT_GT(texts.size(), 500u);

        int quotes = 0;
        int keys = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(TOLVAN_STAGE_DIR) / "Help" / lang)) {
            if (entry.path().extension() != ".md") continue;
            const std::optional<std::string> page = read_help_text(entry.path());
            ASSERT_TRUE(page) << entry.path();
            const std::string prose = prose_of(*page);
            for (const std::string& quote : quotes_of(prose, lang)) {
                ++quotes;
                EXPECT_TRUE(is_a_program_text(quote, texts))
                    << entry.path().filename() << ": \"" << quote << "\" is nothing the program says";
            }
            for (const std::string& key : help_keys_of(prose)) {
                ++keys;
                const bool answered = bar.shortcuts.count(key) || bar.alt_letters.count(key) ||
                                      kWindowOwnKeys.count(key) || is_text_field_key(key);
                EXPECT_TRUE(answered) << entry.path().filename() << ": " << key << " is no key of the program";
            }
        }
        EXPECT_GE(quotes, 40);
        EXPECT_GE(keys, 60);
    }
}

// The pages of a topic say the same in every language: each translated page
// quotes the messages its English page quotes, in the same order, each in
// that language's words.
TEST_F(HelpPagesWordsTest, EachLanguageQuotesTheMessagesOfTheEnglishPage) {
    const fs::path help = fs::path(TOLVAN_STAGE_DIR) / "Help";
    std::map<std::string, std::vector<std::set<std::string>>> english;
    int pages = 0;
    for (const char* lang : {"en", "cs", "es", "sk"}) {
        SCOPED_TRACE(lang);
        use_help_language(lang);
        const auto messages = program_messages(lang);
        for (const auto& entry : fs::directory_iterator(help / "en")) {
            if (entry.path().extension() != ".md") continue;
            const std::string name = entry.path().filename().string();
            const std::optional<std::string> page = read_help_text(help / lang / name);
            ASSERT_TRUE(page) << lang << "/" << name;
            std::vector<std::string> quotes = quotes_of(prose_of(*page), lang);
            if (std::string_view(lang) == "en") {
                for (const std::string& quote : quotes) english[name].push_back(quoted_ids(quote, messages));
                ++pages;
                continue;
            }
            const std::vector<std::set<std::string>>& wanted = english[name];
            EXPECT_EQ(quotes.size(), wanted.size()) << name << " quotes another number of messages than in English";
            for (std::size_t i = 0; i < std::min(quotes.size(), wanted.size()); ++i) {
                const std::set<std::string> ids = quoted_ids(quotes[i], messages);
                const bool same = std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return wanted[i].count(id) > 0; });
                EXPECT_TRUE(same) << name << ": quote " << i + 1 << ", \"" << quotes[i]
                                  << "\", is not the message the English page quotes there";
            }
        }
    }
    EXPECT_GE(pages, 12);
}

// Each language names a key by one word throughout the program's texts and
// its help pages: the key, that word, and the other words for the same key
// that must not appear (whole words, as written, so that the BASIC words
// TAB and END and a sentence's "control" stay free).
struct KeyWords {
    const char* lang;
    const char* key;
    std::string word;
    std::vector<std::string> others;
};

// Czech and Slovak name the keys alike, but for the space bar (the space
// character itself is "mezera", "medzera").
std::vector<KeyWords> czech_or_slovak(const char* lang, const std::string& space_bar, const std::string& space) {
    return {
        {lang, "Enter", "Enter", {"Return", "Intro"}},
        {lang, "Escape", "Escape", {"Esc"}},
        {lang, "Tab", "Tabulátor", {"Tab"}},
        {lang, "Space", space_bar, {"Space", space}},
        {lang, "Delete", "Delete", {"Del"}},
        {lang, "Page Up", "Page Up", {"PgUp"}},
        {lang, "Page Down", "Page Down", {"PgDn"}},
        {lang, "Ctrl", "Ctrl", {"Control"}},
    };
}

std::vector<KeyWords> key_words() {
    std::vector<KeyWords> rows = {
        {"en", "Enter", "Enter", {"Return"}},
        {"en", "Escape", "Escape", {"Esc"}},
        {"en", "Space", "Space", {"Spacebar", "Space bar"}},
        {"en", "Delete", "Delete", {"Del"}},
        {"en", "Page Up", "Page Up", {"PgUp"}},
        {"en", "Page Down", "Page Down", {"PgDn"}},
        {"en", "Ctrl", "Ctrl", {"Control"}},
        {"es", "Enter", "Intro", {"Enter", "Return", "Retorno"}},
        {"es", "Escape", "Escape", {"Esc"}},
        {"es", "Tab", "tabulador", {"Tab"}},
        {"es", "Space", "barra espaciadora", {"Space", "Espacio"}},
        {"es", "Backspace", "Retroceso", {"Backspace"}},
        {"es", "Delete", "Suprimir", {"Supr", "Delete"}},
        {"es", "Home", "Inicio", {"Home"}},
        {"es", "End", "Fin", {"End"}},
        {"es", "Page Up", "Re Pág", {"Page Up", "RePág"}},
        {"es", "Page Down", "Av Pág", {"Page Down", "AvPág"}},
        {"es", "Shift", "Mayúsculas", {"Shift", "Mayús"}},
        {"es", "Ctrl", "Ctrl", {"Control"}},
    };
    for (const auto& more : {czech_or_slovak("cs", "Mezerník", "Mezera"), czech_or_slovak("sk", "Medzerník", "Medzera")})
        rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// Where `word` stands in `text` with no letter or digit of any script
// either side.
std::optional<std::size_t> word_at(std::string_view text, std::string_view word) {
    const auto is_word_byte = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    };
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        const bool starts = at == 0 || !is_word_byte(static_cast<unsigned char>(text[at - 1]));
        const bool ends = end == text.size() || !is_word_byte(static_cast<unsigned char>(text[end]));
        if (starts && ends) return at;
    }
    return std::nullopt;
}

bool has_word(std::string_view text, std::string_view word) { return word_at(text, word).has_value(); }

TEST(HelpAndCatalogKeyWords, EachKeyHasOneWordInEachLanguage) {
    for (const char* lang : {"cs", "en", "es", "sk"}) {
        SCOPED_TRACE(lang);
        // Where each text comes from, for the failure's message.
        std::vector<std::pair<std::string, std::string>> texts;
        for (const std::string& text : program_texts(lang)) texts.emplace_back("the catalog", text);
        ASSERT_GT(texts.size(), 500u);
        for (const auto& entry : fs::directory_iterator(fs::path(TOLVAN_STAGE_DIR) / "Help" / lang)) {
            if (entry.path().extension() != ".md") continue;
            const std::optional<std::string> page = read_help_text(entry.path());
            ASSERT_TRUE(page) << entry.path();
            texts.emplace_back(entry.path().filename().string(), prose_of(*page));
        }
        for (const KeyWords& row : key_words()) {
            if (std::string_view(row.lang) != lang) continue;
            SCOPED_TRACE(row.key);
            bool used = false;
            for (const auto& [where, text] : texts) {
                used = used || has_word(text, row.word);
                for (const std::string& other : row.others) {
                    const std::optional<std::size_t> at = word_at(text, other);
                    EXPECT_FALSE(at) << where << " names " << row.key << " \"" << other << "\", not \"" << row.word
                                     << "\": ..." << text.substr(at ? *at - std::min<std::size_t>(*at, 40) : 0, 80);
                }
            }
            EXPECT_TRUE(used) << row.word << " is never used";
        }
    }
}

TEST(HelpAndCatalogKeyWords, WholeWordsOnly) {
    const struct {
        std::string_view text;
        std::string_view word;
        bool found;
    } cases[] = {
        {"y pulse Enter.", "Enter", true},     {"Enter", "Enter", true},
        {"Mayúsculas+F1", "Mayúsculas", true}, {"Pulse Intro para Sí", "Intro", true},
        {"Introduzca los datos", "Intro", false}, {"Escriba", "Esc", false},
        {"Shift+Tabulátor", "Tab", false},     {"TAB(n)", "Tab", false},
        {"Ctrl+Re Pág", "Re Pág", true},       {"Fine", "Fin", false},
        {"Fin de archivo", "Fin", true},       {"Mayúsculas", "Mayús", false},
    };
    for (const auto& c : cases) EXPECT_EQ(has_word(c.text, c.word), c.found) << c.text << " / " << c.word;
}

// The checks themselves: a placeholder takes words, a line of a message
// counts, a key needs a modifier or a function key.
TEST(HelpPagesWordsCheck, PlaceholdersLinesAndKeys) {
    EXPECT_TRUE(matches_message("Program interrupted at line 20.", "Program interrupted at line %s."));
    EXPECT_TRUE(matches_message("Line 20, character 5", "Line %d, character %d"));
    EXPECT_TRUE(matches_message("ERROR on line 20: ...", "ERROR on line %(line_num)s: %(err_msg)s"));
    EXPECT_FALSE(matches_message("Program interrupted at line", "Program interrupted at line %s."));
    EXPECT_FALSE(matches_message("Resumed", "Resuming"));
    EXPECT_TRUE(is_a_program_text("Do you want to play?", {"Welcome!\n\nDo you want to play?\n\nBye."}));
    EXPECT_FALSE(is_a_program_text("Do you want", {"Welcome!\n\nDo you want to play?\n\nBye."}));
    EXPECT_EQ(quotes_of(prose_of("Type `PRINT \"HI\"` and hear \"Ready\".\n"), "en"), std::vector<std::string>{"Ready"});
    EXPECT_EQ(quotes_of("řekne „Připraven“ a «Listo»", "cs"), std::vector<std::string>{"Připraven"});
    EXPECT_EQ(quotes_of("\"Say \"Hi\" now\" makes it say \"Hi\".", "en"),
              (std::vector<std::string>{"Say \"Hi\" now", "Hi"}));
    EXPECT_EQ(help_keys_of("Ctrl+Shift+S, Mayúsculas+F1, F10, Ctrl+Left, Alt+F, Enter, AF1"),
              (std::vector<std::string>{"Ctrl+Shift+S", "Shift+F1", "F10", "Alt+F"}));
    EXPECT_TRUE(is_text_field_key("Shift+F6"));
    EXPECT_TRUE(is_text_field_key("F8"));
    EXPECT_FALSE(is_text_field_key("F11"));
}

}  // namespace
}  // namespace tolvan::testing
