// The language files the program ships: each Braille chord table is complete
// and consistent for its language, and each pronunciation map speaks what
// the keyboard of that language types.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/logic/braille_input_handler.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kData = fs::path(TOLVAN_SOURCE_DIR) / "data";

Json read_json(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty()) << path;
    EXPECT_TRUE(is_valid_utf8(bytes)) << path;
    return Json::parse(bytes);
}

Json braille_table(const std::string& lang) { return read_json(kData / ("braille_" + lang + ".json")); }
Json pronunciation(const std::string& lang) { return read_json(kData / ("pronunciation_" + lang + ".json")); }

// What each language's table must hold, from its national Braille code.
struct Language {
    std::string code;
    std::vector<std::string> alphabet;  // lower case, multi-letter cells included
    std::string capital_sign;           // the national capital sign
};

std::vector<std::string> with_latin(std::vector<std::string> extra) {
    for (char c = 'a'; c <= 'z'; ++c) extra.emplace_back(1, c);
    return extra;
}

const std::vector<Language>& languages() {
    static const std::vector<Language> all = {
        {"cs",
         with_latin({"á", "č", "ď", "é", "ě", "í", "ň", "ó", "ř", "š", "ť", "ú", "ů", "ý", "ž", "ch"}),
         "6"},
        {"sk",
         with_latin({"á", "ä", "č", "ď", "é", "í", "ĺ", "ľ", "ň", "ó", "ô", "ŕ", "š", "ť", "ú", "ý", "ž", "ch"}),
         "6"},
        {"es", with_latin({"á", "é", "í", "ó", "ú", "ü", "ñ"}), "46"},
        {"en", with_latin({}), "6"},
    };
    return all;
}

const std::set<std::string> kActions = {"UPPERCASE_ONCE", "UPPERCASE_LOCK", "NUMERIC_LOCK", "LOWERCASE", "CTRL_ONCE"};

// F, D, S, J, K and L are dots 1 to 6, as the keyboard port reports them.
const std::map<int, std::string> kBrailleKeys = {{70, "1"}, {68, "2"}, {83, "3"}, {74, "4"}, {75, "5"}, {76, "6"}};

// A dot string the handler can produce: dots 1 to 6, each once, ascending.
bool is_dot_string(const std::string& dots) {
    if (dots.empty()) return false;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (dots[i] < '1' || dots[i] > '6') return false;
        if (i > 0 && dots[i] <= dots[i - 1]) return false;
    }
    return true;
}

std::string plain_chord(const std::string& prefix_key) {
    const std::string space = "SPACE+";
    return prefix_key.rfind(space, 0) == 0 ? prefix_key.substr(space.size()) : prefix_key;
}

// The chord that writes `text` in `mode`, or empty.
std::string chord_of(const Json& mode, const std::string& text) {
    for (const auto& [dots, out] : mode.items()) {
        if (out == text) return dots;
    }
    return {};
}

bool is_letter_or_digit(const std::string& text) {
    for (char32_t cp : to_code_points(text)) {
        if (!is_unicode_letter(cp) && !is_unicode_digit(cp)) return false;
    }
    return true;
}

TEST(ShippedBrailleTables, MapTheSixKeysToTheSixDots) {
    for (const Language& lang : languages()) {
        SCOPED_TRACE(lang.code);
        const Json table = braille_table(lang.code);
        ASSERT_TRUE(table.is_object());
        for (const char* member : {"wx_key_map", "key_to_dot_map", "modes", "prefixes"}) {
            ASSERT_TRUE(table.contains(member) && table[member].is_object()) << member;
        }
        // Exactly the six keys: Space stays a key of its own (its arrow
        // combinations), and every key name has its dot.
        std::map<int, std::string> dots_of_codes;
        for (const auto& [code, name] : table["wx_key_map"].items()) {
            ASSERT_TRUE(name.is_string()) << code;
            ASSERT_TRUE(table["key_to_dot_map"].contains(name.get<std::string>())) << name;
            dots_of_codes[std::stoi(code)] = table["key_to_dot_map"][name.get<std::string>()].get<std::string>();
        }
        EXPECT_EQ(dots_of_codes, kBrailleKeys);
        ASSERT_TRUE(table["modes"].contains("LOWERCASE"));
        ASSERT_TRUE(table["modes"].contains("NUMERIC"));
    }
}

TEST(ShippedBrailleTables, ChordsAreSortedDotStringsWithOneTextEach) {
    for (const Language& lang : languages()) {
        SCOPED_TRACE(lang.code);
        const Json table = braille_table(lang.code);
        for (const auto& [mode_name, mode] : table["modes"].items()) {
            SCOPED_TRACE(mode_name);
            std::set<std::string> outputs;
            for (const auto& [dots, out] : mode.items()) {
                EXPECT_TRUE(is_dot_string(dots)) << dots;
                ASSERT_TRUE(out.is_string()) << dots;
                EXPECT_EQ(code_point_count(out.get<std::string>()), out == "ch" ? 2u : 1u) << dots;
                // Two chords for one character would hide a mistyped cell.
                EXPECT_TRUE(outputs.insert(out.get<std::string>()).second) << out << " twice";
            }
        }
        for (const auto& [key, action] : table["prefixes"].items()) {
            EXPECT_TRUE(is_dot_string(plain_chord(key))) << key;
            EXPECT_TRUE(kActions.count(action.get<std::string>())) << key << ": " << action;
        }
    }
}

TEST(ShippedBrailleTables, PrefixesAreTheNationalSignsAndShadowNoCharacter) {
    for (const Language& lang : languages()) {
        SCOPED_TRACE(lang.code);
        const Json table = braille_table(lang.code);
        const Json& prefixes = table["prefixes"];
        EXPECT_EQ(prefixes.value(lang.capital_sign, ""), "UPPERCASE_ONCE");
        EXPECT_EQ(prefixes.value("3456", ""), "NUMERIC_LOCK");
        std::set<std::string> actions;
        for (const auto& [key, action] : prefixes.items()) {
            actions.insert(action.get<std::string>());
            // A plain prefix chord is looked up before any mode, so it must
            // not also be a character; a Space chord falls back to the plain
            // one only when it is no prefix.
            if (key.rfind("SPACE+", 0) == 0) continue;
            for (const auto& [mode_name, mode] : table["modes"].items()) {
                EXPECT_FALSE(mode.contains(key)) << key << " is a prefix and a character of " << mode_name;
            }
        }
        EXPECT_EQ(actions, kActions);
    }
}

TEST(ShippedBrailleTables, WriteTheWholeAlphabetAndTheDigits) {
    for (const Language& lang : languages()) {
        SCOPED_TRACE(lang.code);
        const Json table = braille_table(lang.code);
        const Json& lower = table["modes"]["LOWERCASE"];
        const Json& numeric = table["modes"]["NUMERIC"];
        std::set<std::string> letters;
        for (const std::string& letter : lang.alphabet) {
            EXPECT_FALSE(chord_of(lower, letter).empty()) << letter << " cannot be written";
            letters.insert(letter);
        }
        // No letter of another language slips in, and punctuation is there.
        for (const auto& [dots, out] : lower.items()) {
            const std::string text = out.get<std::string>();
            EXPECT_TRUE(!is_letter_or_digit(text) || letters.count(text)) << text << " on " << dots;
        }
        for (const char* mark : {".", ",", ";", ":", "?", "!", "-", "\"", "(", ")"}) {
            EXPECT_FALSE(chord_of(lower, mark).empty()) << mark;
        }
        // Digits 1 to 9 and 0 sit on the cells of a to j.
        const std::string digits = "1234567890";
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const std::string letter(1, static_cast<char>('a' + i));
            EXPECT_EQ(numeric.value(chord_of(lower, letter), ""), std::string(1, digits[i])) << letter;
        }
        for (const char* sign : {".", "+", "-", "*", "/", "=", "<", ">", "(", ")"}) {
            EXPECT_FALSE(chord_of(numeric, sign).empty()) << sign;
        }
    }
}

// The held keys of a chord: dot 1 is F up to dot 6 on L.
std::set<int> keys_of(const std::string& dots) {
    std::set<int> held;
    for (const auto& [code, dot] : kBrailleKeys) {
        if (dots.find(dot) != std::string::npos) held.insert(code);
    }
    return held;
}

// The handler types each language's alphabet, its capitals and its digits
// through the shipped table.
TEST(ShippedBrailleTables, TypeTheAlphabetCapitalsAndDigits) {
    for (const Language& lang : languages()) {
        SCOPED_TRACE(lang.code);
        const Json lower = braille_table(lang.code)["modes"]["LOWERCASE"];
        std::vector<std::string> reports;
        BrailleInputHandler handler(kData / ("braille_" + lang.code + ".json"), nullptr,
                                    [&](const std::string& message) { reports.push_back(message); });
        EXPECT_TRUE(reports.empty()) << reports.front();
        for (const std::string& letter : lang.alphabet) {
            const std::set<int> held = keys_of(chord_of(lower, letter));
            EXPECT_EQ(handler.process_chord(held), letter);
            EXPECT_EQ(handler.process_chord(keys_of(lang.capital_sign)), std::nullopt);
            EXPECT_EQ(handler.process_chord(held), to_upper(letter));
        }
        EXPECT_EQ(handler.process_chord(keys_of("3456")), std::nullopt);
        const std::string digits = "1234567890";
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const std::string letter(1, static_cast<char>('a' + i));
            EXPECT_EQ(handler.process_chord(keys_of(chord_of(lower, letter))), std::string(1, digits[i])) << letter;
        }
        handler.reset_prefix_state();
        EXPECT_EQ(handler.process_chord(keys_of(chord_of(lower, "a"))), "a");
    }
}

// Every prefix chord of every table does what its action says, Space held
// with it where the table names a Space chord.
TEST(ShippedBrailleTables, EveryPrefixChordActs) {
    for (const Language& lang : languages()) {
        SCOPED_TRACE(lang.code);
        const Json table = braille_table(lang.code);
        const std::set<int> a = keys_of(chord_of(table["modes"]["LOWERCASE"], "a"));
        const std::set<int> c = keys_of(chord_of(table["modes"]["LOWERCASE"], "c"));
        for (const auto& [key, action] : table["prefixes"].items()) {
            SCOPED_TRACE(key);
            BrailleInputHandler handler(kData / ("braille_" + lang.code + ".json"), nullptr);
            if (action == "LOWERCASE") {
                handler.state = "NUMERIC";
                handler.ctrl_once = true;
            }
            const bool with_space = key != plain_chord(key);
            EXPECT_EQ(handler.process_chord(keys_of(plain_chord(key)), with_space), std::nullopt);
            EXPECT_EQ(handler.space_consumed, with_space);
            // The next two chords, then after the word's end.
            std::vector<std::optional<std::string>> expected = {"a", "a", "a"};
            if (action == "UPPERCASE_ONCE") expected = {"A", "a", "a"};
            if (action == "UPPERCASE_LOCK") expected = {"A", "A", "a"};
            if (action == "NUMERIC_LOCK") expected = {"1", "1", "a"};
            if (action == "CTRL_ONCE") {
                EXPECT_EQ(handler.process_chord(c), "\x03");
                expected.erase(expected.begin());
            }
            std::vector<std::optional<std::string>> got;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                if (i + 1 == expected.size()) handler.reset_prefix_state();
                got.push_back(handler.process_chord(a));
            }
            EXPECT_EQ(got, expected) << action;
        }
    }
}

TEST(ShippedPronunciationFiles, NameWhatTheKeyboardsOfTheLanguageType) {
    struct Case {
        const char* lang;
        std::vector<std::string> symbols;
    };
    const std::vector<std::string> blanks = {" ", "\t", "\u00a0"};
    const std::vector<Case> cases = {
        {"cs", {"§", "¨", "´", "ˇ", "°"}},
        {"sk", {"§", "¨", "´", "ˇ", "°"}},
        {"es", {"¡", "¿", "º", "ª", "·", "¬"}},
        {"en", {"£", "¬", "¦"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const Json map = pronunciation(c.lang);
        std::vector<std::string> wanted = blanks;
        wanted.insert(wanted.end(), c.symbols.begin(), c.symbols.end());
        for (const std::string& ch : wanted) {
            ASSERT_TRUE(map.contains(ch)) << "no name for U+" << std::hex << static_cast<unsigned>(to_code_points(ch)[0]);
            EXPECT_FALSE(strip_space(map[ch].get<std::string>()).empty()) << ch;
        }
        // Every character a Braille chord of the language types, apart from
        // letters and digits that the voice reads by itself, is named.
        const Json table = braille_table(c.lang);
        for (const auto& [mode_name, mode] : table["modes"].items()) {
            for (const auto& [dots, out] : mode.items()) {
                const std::string text = out.get<std::string>();
                EXPECT_TRUE(is_letter_or_digit(text) || map.contains(text)) << text << " (" << mode_name << ")";
            }
        }
    }
}

}  // namespace
}  // namespace tolvan
