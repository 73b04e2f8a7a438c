// The pronunciation map: reading one file, the Czech fallback of a
// language without its own file, the warning for a file that cannot be used,
// and the files the program ships.
#include "window/logic/language_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "language/lang.h"
#include "language/program_dir.h"
#include "language/support/built_catalogs.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;

const std::string kWarningStart = "WARNING: Cannot load pronunciation file (";

class PronunciationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_language_ = get_language();
        set_language("en");
        dir_ = fs::temp_directory_path() / ("tolvan-pronunciation-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        set_program_dir_for_tests(dir_);
    }
    void TearDown() override {
        set_program_dir_for_tests({});
        set_language(saved_language_);
        fs::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // The warning for `path` when the failure's description is `error`.
    static std::string warning_for(const fs::path& path, const std::string& error) {
        return kWarningStart + path.string() + "): " + error;
    }

    fs::path dir_;
    std::string saved_language_;
};

TEST_F(PronunciationFileTest, ReadsObjectsAndRefusesEverythingElse) {
    struct Case {
        const char* what;
        std::string bytes;
        PronunciationMap expected;
        // Part of the failure's description; none: no warning.
        std::optional<std::string> error;
    };
    const std::vector<Case> cases = {
        {"object", R"({" ": "space", "+": "plus", "\u010d": "c with caron"})",
         {{" ", "space"}, {"+", "plus"}, {"\xC4\x8D", "c with caron"}}, std::nullopt},
        {"empty object", "{}", {}, std::nullopt},
        // Keys are taken as they are, longer than one character or empty.
        {"any keys", R"({"<>": "not equal", "": "nothing"})", {{"<>", "not equal"}, {"", "nothing"}}, std::nullopt},
        {"byte-order mark", "\xEF\xBB\xBF{\"!\": \"bang\"}", {{"!", "bang"}}, std::nullopt},
        // Entries whose value is not a text are skipped; the rest is used.
        {"values not texts",
         R"({"a": 1, "b": "bee", "c": null, "d": ["x"], "e": {"f": "g"}, "h": true, "i": ""})",
         {{"b", "bee"}, {"i", ""}}, std::nullopt},
        {"the last of a repeated key", R"({"x": "one", "x": "two"})", {{"x", "two"}}, std::nullopt},
        {"invalid JSON", "{\"a\": ", {}, "The file is not valid JSON (line 1, column 7)."},
        {"empty file", "", {}, "The file is not valid JSON (line 1, column 1)."},
        {"list", R"([" ", "space"])", {}, "The file does not hold a JSON object."},
        {"text", R"("space")", {}, "The file does not hold a JSON object."},
        {"not UTF-8", "{\"a\": \"\xFF\"}", {}, "The file is not valid JSON (line 1, column"},
        {"Latin-2 key", "{\"\xE8\": \"c\"}", {}, "The file is not valid JSON (line 1, column"},
        {"second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF{}", {}, "The file is not valid JSON"},
        {"NUL after the object", std::string("{\"a\": \"b\"}\0{", 12), {},
         "The file holds a NUL byte, which is not JSON text."},
        {"trailing text", R"({"a": "b"} x)", {}, "The file is not valid JSON (line 1, column 12)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("pronunciation_en.json", c.bytes);
        const PronunciationLoad got = load_pronunciation_map(dir_ / "pronunciation_en.json");
        EXPECT_EQ(got.map, c.expected);
        if (!c.error) {
            EXPECT_FALSE(got.warning.has_value()) << *got.warning;
            continue;
        }
        ASSERT_TRUE(got.warning.has_value());
        EXPECT_EQ(got.warning->rfind(kWarningStart + (dir_ / "pronunciation_en.json").string() + "): ", 0), 0u)
            << *got.warning;
        EXPECT_NE(got.warning->find(*c.error), std::string::npos) << *got.warning;
        // The reader's internal tag is not for the user; what is shown is UTF-8.
        EXPECT_EQ(got.warning->find("json.exception"), std::string::npos) << *got.warning;
        EXPECT_TRUE(is_valid_utf8(*got.warning));
    }
}

TEST_F(PronunciationFileTest, FilesThatCannotBeOpenedGiveTheSystemsDescription) {
    EXPECT_EQ(load_pronunciation_map(dir_ / "missing.json").warning,
              warning_for(dir_ / "missing.json", "No such file or directory"));
    fs::create_directories(dir_ / "folder.json");
    EXPECT_EQ(load_pronunciation_map(dir_ / "folder.json").warning,
              warning_for(dir_ / "folder.json", "Is a directory"));
}

// The system's description is in the interface language too, as the rest of
// the warning is.
TEST_F(PronunciationFileTest, MissingFileIsDescribedInTheInterfaceLanguage) {
    ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
    const std::string saved_dir = get_locale_dir();
    set_locale_dir_for_tests(test::built_locales_dir().string());
    set_language("sk");
    const PronunciationLoad slovak = load_pronunciation_map_for_language("sk");
    set_language("cs");
    const PronunciationLoad czech = load_pronunciation_map_for_language("cs");
    set_locale_dir_for_tests(saved_dir);
    EXPECT_EQ(slovak.warning, "VAROVANIE: Nedá sa načítať súbor výslovnosti (" +
                                  (dir_ / "pronunciation_sk.json").string() + "): Súbor alebo priečinok neexistuje");
    EXPECT_EQ(czech.warning, "VAROVÁNÍ: Nelze načíst soubor výslovnosti (" +
                                 (dir_ / "pronunciation_cs.json").string() + "): Soubor nebo složka neexistuje");
}

TEST_F(PronunciationFileTest, LanguageFileFallsBackToCzechSilently) {
    struct Case {
        const char* lang;
        std::vector<std::pair<std::string, std::string>> files;
        PronunciationMap expected;
        std::optional<std::string> warning;  // file name and description
    };
    const std::string cs = R"({" ": "mezera"})";
    const std::string en = R"({" ": "space"})";
    const std::vector<Case> cases = {
        {"en", {{"pronunciation_en.json", en}, {"pronunciation_cs.json", cs}}, {{" ", "space"}}, std::nullopt},
        {"sk", {{"pronunciation_cs.json", cs}}, {{" ", "mezera"}}, std::nullopt},
        {"sk", {}, {}, "pronunciation_sk.json): No such file or directory"},
        // The language's own file is used even when it is broken.
        {"en", {{"pronunciation_en.json", "[]"}, {"pronunciation_cs.json", cs}}, {},
         "pronunciation_en.json): The file does not hold a JSON object."},
        {"es", {{"pronunciation_cs.json", "{"}}, {}, "pronunciation_cs.json): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " with " + std::to_string(c.files.size()) + " files");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& [name, bytes] : c.files) write(name, bytes);
        const PronunciationLoad got = load_pronunciation_map_for_language(c.lang);
        EXPECT_EQ(got.map, c.expected);
        if (!c.warning) {
            EXPECT_FALSE(got.warning.has_value()) << *got.warning;
            continue;
        }
        ASSERT_TRUE(got.warning.has_value());
        EXPECT_EQ(got.warning->rfind(kWarningStart + dir_.string() + "/", 0), 0u) << *got.warning;
        EXPECT_NE(got.warning->find(*c.warning), std::string::npos) << *got.warning;
    }
}

// Every language the interface offers ships a file that loads without a
// warning, names the blank and every ASCII symbol, and names the same
// characters as the Czech one; letters only where that language's voice
// misreads them alone.
TEST(ShippedPronunciationFiles, NameTheSameSymbolsInEveryLanguage) {
    const fs::path data = fs::path(TOLVAN_SOURCE_DIR) / "data";
    const PronunciationLoad czech = load_pronunciation_map(data / "pronunciation_cs.json");
    ASSERT_FALSE(czech.warning.has_value()) << *czech.warning;
    // The Spanish voice reads a lone "y" as the word "y" and drops the
    // accent of a lone "ó".
    const std::map<std::string, std::set<std::string>> misread_letters = {
        {"cs", {}}, {"en", {}}, {"es", {"y", "Y", "ó", "Ó"}}, {"sk", {}}};
    for (const auto& [lang, letters] : misread_letters) {
        SCOPED_TRACE(lang);
        const PronunciationLoad got = load_pronunciation_map(data / ("pronunciation_" + lang + ".json"));
        ASSERT_FALSE(got.warning.has_value()) << *got.warning;
        for (char c = ' '; c < 0x7F; ++c) {
            const std::string key(1, c);
            const bool letter_or_digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            EXPECT_EQ(got.map.count(key), letter_or_digit && !letters.count(key) ? 0u : 1u) << "'" << c << "'";
        }
        for (const auto& [key, name] : got.map) {
            EXPECT_EQ(code_point_count(key), 1u) << key;
            EXPECT_FALSE(strip_space(name).empty()) << key;
            EXPECT_TRUE(czech.map.count(key) || letters.count(key)) << key;
        }
        for (const std::string& letter : letters) EXPECT_TRUE(got.map.count(letter)) << letter;
        EXPECT_EQ(got.map.size(), czech.map.size() + letters.size());
    }
}

// A line end, LF or CR, is one thing to the user: each language names both
// by the words its screen readers use for a new line.
TEST(ShippedPronunciationFiles, NameTheLineEnd) {
    const fs::path data = fs::path(TOLVAN_SOURCE_DIR) / "data";
    const std::map<std::string, std::string> line_end = {
        {"cs", "nový řádek"}, {"en", "new line"}, {"es", "salto de línea"}, {"sk", "nový riadok"}};
    for (const auto& [lang, name] : line_end) {
        SCOPED_TRACE(lang);
        const PronunciationLoad got = load_pronunciation_map(data / ("pronunciation_" + lang + ".json"));
        ASSERT_FALSE(got.warning.has_value()) << *got.warning;
        for (const char* end : {"\n", "\r"}) {
            const auto found = got.map.find(end);
            ASSERT_NE(found, got.map.end()) << static_cast<int>(end[0]);
            EXPECT_EQ(found->second, name);
        }
    }
}

}  // namespace
}  // namespace tolvan
