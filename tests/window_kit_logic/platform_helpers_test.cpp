// Program-folder paths, the application's name per language, the language
// file with its Czech fallback, and the choice of the collation locale.
#include "window/logic/platform_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "language/lang.h"
#include "language/program_dir.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Checks helpers whose answers depend on process-wide state: the program folder, the active
// language and the locale variables. The folder tests point the program at a temporary directory
// and create only the files a case needs. The collation tests set the variables, then call
// init_czech_locale_for_sort, which makes the choice that collation_locale and make_collator
// follow; changing the variables alone is not enough. Whatever a test changes is put back
// afterwards, so the order of the tests does not matter.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes running at the same time apart. Tests within one
        // process share the name, so the folder is cleared first.
        dir_ = fs::temp_directory_path() / ("tolvan-helpers-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        set_program_dir_for_tests(dir_);
    }
    void TearDown() override {
        // The override goes before the folder does, so the program folder never names a deleted
        // directory.
        set_program_dir_for_tests({});
        fs::remove_all(dir_);
    }
    // Only the existence of the file matters. The temporary stream closes at the end of the
    // statement, so the file is there on return.
    void touch(const std::string& name) { std::ofstream(dir_ / name) << "{}"; }

    fs::path dir_;
};

TEST_F(ProgramFolderTest, AppPathJoinsTheProgramFolderWithoutChecking) {
    EXPECT_EQ(get_app_path("Sounds/click.wav"), dir_ / "Sounds" / "click.wav");
    EXPECT_FALSE(fs::exists(get_app_path("Sounds/click.wav")));
}

TEST_F(ProgramFolderTest, LanguageFileFallsBackToCzech) {
    struct Case {
        const char* lang;
        std::vector<std::string> present;
        const char* expected;
    };
    // A known language takes its own file, else the Czech one if that exists, else its own path,
    // so that an error can name the file expected. Codes are compared exactly: "EN" is unknown and
    // leads to the Czech path although both spellings of its file are present.
    const std::vector<Case> cases = {
        {"en", {"pronunciation_en.json", "pronunciation_cs.json"}, "pronunciation_en.json"},
        {"es", {"pronunciation_es.json"}, "pronunciation_es.json"},
        {"sk", {"pronunciation_cs.json"}, "pronunciation_cs.json"},
        {"sk", {}, "pronunciation_sk.json"},  // neither: the language's own path
        {"cs", {}, "pronunciation_cs.json"},
        // A code outside cs, en, es, sk never becomes part of the path.
        {"de", {"pronunciation_de.json"}, "pronunciation_cs.json"},
        {"../../etc/x", {}, "pronunciation_cs.json"},
        {"", {}, "pronunciation_cs.json"},
        {"EN", {"pronunciation_EN.json", "pronunciation_en.json"}, "pronunciation_cs.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " with " + std::to_string(c.present.size()) + " files");
        // Each case starts empty; a Czech file left from the first "sk" case would turn the answer
        // of the second from the Slovak path into the Czech one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const std::string& name : c.present) touch(name);
        EXPECT_EQ(get_language_file_path("pronunciation", c.lang), dir_ / c.expected);
    }
}

TEST_F(ProgramFolderTest, LanguageFileWithAnotherExtension) {
    touch("braille_cs.txt");
    touch("braille_sk.json");
    // The fallback looks at files of the requested extension only: braille_sk.json does not count
    // when "txt" is asked for, so the Czech text file is chosen. Without a third argument the
    // extension is "json".
    EXPECT_EQ(get_language_file_path("braille", "sk", "txt"), dir_ / "braille_cs.txt");
    EXPECT_EQ(get_language_file_path("braille", "sk"), dir_ / "braille_sk.json");
}

TEST(AppNameTest, NamedInTheActiveLanguage) {
    const std::string before = get_language();
    struct Case {
        const char* lang;
        const char* name;
    };
    // An unknown code or one in capitals gives the English name, whereas the language files fall
    // back to Czech.
    for (const Case& c : {Case{"cs", "Překladač Tolvan Basicu"}, Case{"es", "Traductor Tolvan Basic"},
                          Case{"sk", "Prekladač Tolvan Basicu"}, Case{"en", "Tolvan Basic Interpreter"},
                          Case{"de", "Tolvan Basic Interpreter"}, Case{"CS", "Tolvan Basic Interpreter"}}) {
        SCOPED_TRACE(c.lang);
        set_language(c.lang);
        EXPECT_EQ(get_app_name(), c.name);
    }
    set_language(before);
}

TEST(CollationLocaleTest, PosixLocaleNamesAsIcuLocales) {
    struct Case {
        const char* posix;
        const char* icu;
    };
    // The encoding and the modifier are cut off first, so "sk_SK.UTF-8@euro" leaves "sk_SK", and
    // letter case is normalised, "EN_us" becoming "en_US". A region is two letters or three
    // digits: "es_419" passes, "en_USA" and "en_U" do not. An empty result means that the name
    // offers no locale.
    const std::vector<Case> cases = {
        {"cs_CZ.UTF-8", "cs_CZ"}, {"cs_CZ.utf8", "cs_CZ"},   {"cs_CZ", "cs_CZ"},
        {"cs-CZ", "cs_CZ"},       {"sk_SK.UTF-8@euro", "sk_SK"}, {"de_DE@euro", "de_DE"},
        {"EN_us", "en_US"},       {"es_419.UTF-8", "es_419"},  {"fil_PH", "fil_PH"},
        {"fr", "fr"},
        // Not a locale to collate by.
        {"", ""},       {"C", ""},           {"POSIX", ""},     {"C.UTF-8", ""},  {"Czech_Czechia.1250", ""},
        {"czech", ""},  {"c", ""},           {"en_USA", ""},    {"en_U", ""},     {"../cs_CZ", ""},
        {"cs_CZ/..", ""}, {"cs CZ", ""},     {"cs_", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posix);
        EXPECT_EQ(icu_locale_from_posix(c.posix), c.icu);
    }
}

// The locale variables of one case; unset when absent.
struct LocaleEnv {
    std::optional<std::string> lc_all, lc_collate, lang;
};

class CollationChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Values are saved in the order of kNames, which TearDown relies on when it fills the
        // LocaleEnv by index. An absent variable is kept apart from an empty one.
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        apply({saved_[0], saved_[1], saved_[2]});
        // The choice is made again after the variables are back, or later tests would sort by the
        // locale of the last case.
        init_czech_locale_for_sort();
    }
    static void apply(const LocaleEnv& env) {
        // This order must match kNames, as the loop pairs the two by index. An empty text is set,
        // not unset, which the case of the empty LC_ALL needs.
        const std::optional<std::string>* values[] = {&env.lc_all, &env.lc_collate, &env.lang};
        for (int i = 0; i < 3; ++i)
            *values[i] ? ::setenv(kNames[i], (*values[i])->c_str(), 1) : ::unsetenv(kNames[i]);
    }

    static constexpr const char* kNames[3] = {"LC_ALL", "LC_COLLATE", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(CollationChoiceTest, UserLocaleFirstThenCzech) {
    struct Case {
        const char* what;
        LocaleEnv env;
        std::vector<std::string> candidates;
        const char* chosen;
    };
    // The first non-empty variable decides, even when it names no usable locale: LC_ALL "C" hides
    // a German LANG and leaves only the Czech candidates. Czech is appended without repeating an
    // entry, so "cs" gives "cs", "cs_CZ". The chosen locale is the first candidate with a
    // collation in ICU, hence "cs_CZ" after "xx_YY".
    const std::vector<Case> cases = {
        {"nothing set", {}, {"cs_CZ", "cs"}, "cs_CZ"},
        {"LANG", {{}, {}, "sk_SK.UTF-8"}, {"sk_SK", "cs_CZ", "cs"}, "sk_SK"},
        {"LC_COLLATE over LANG", {{}, "de_DE.UTF-8", "sk_SK.UTF-8"}, {"de_DE", "cs_CZ", "cs"}, "de_DE"},
        {"LC_ALL over both", {"en_US.UTF-8", "de_DE.UTF-8", "sk_SK.UTF-8"}, {"en_US", "cs_CZ", "cs"}, "en_US"},
        {"empty LC_ALL is unset", {"", {}, "es_ES.UTF-8"}, {"es_ES", "cs_CZ", "cs"}, "es_ES"},
        {"C", {"C", {}, "de_DE.UTF-8"}, {"cs_CZ", "cs"}, "cs_CZ"},
        {"C.UTF-8", {{}, {}, "C.UTF-8"}, {"cs_CZ", "cs"}, "cs_CZ"},
        {"POSIX", {{}, "POSIX", {}}, {"cs_CZ", "cs"}, "cs_CZ"},
        {"Czech itself", {{}, {}, "cs_CZ.UTF-8"}, {"cs_CZ", "cs"}, "cs_CZ"},
        {"plain cs", {{}, {}, "cs"}, {"cs", "cs_CZ"}, "cs"},
        // ICU has no collation of its own for these: the root one does not count.
        {"unknown language", {{}, {}, "xx_YY.UTF-8"}, {"xx_YY", "cs_CZ", "cs"}, "cs_CZ"},
        {"no locale name", {{}, {}, "garbage!"}, {"cs_CZ", "cs"}, "cs_CZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apply(c.env);
        EXPECT_EQ(collation_locale_candidates(), c.candidates);
        EXPECT_TRUE(init_czech_locale_for_sort());
        EXPECT_EQ(collation_locale(), c.chosen);
    }
}

// Czech sorts "ch" after "h"; English sorts it among the c's. The collator
// follows the locale chosen last.
TEST_F(CollationChoiceTest, CollatorSortsByTheChosenLocale) {
    struct Case {
        LocaleEnv env;
        bool chata_before_hrad;
    };
    // The last case shows that "C" sorts as Czech, not by bytes, which would put "chata" first.
    for (const Case& c : {Case{{{}, {}, "cs_CZ.UTF-8"}, false}, Case{{{}, {}, "en_US.UTF-8"}, true},
                          Case{{"C", {}, {}}, false}}) {
        SCOPED_TRACE(c.env.lc_all.value_or(c.env.lang.value_or("")));
        apply(c.env);
        ASSERT_TRUE(init_czech_locale_for_sort());
        auto collator = make_collator();
        ASSERT_NE(collator, nullptr);
        // ICU calls do nothing when the status already holds an error, so it has to start as
        // U_ZERO_ERROR; the order means something only once the status is checked.
        UErrorCode status = U_ZERO_ERROR;
        const auto order = collator->compareUTF8("chata", "hrad", status);
        ASSERT_TRUE(U_SUCCESS(status));
        EXPECT_EQ(order == UCOL_LESS, c.chata_before_hrad);
    }
}

TEST_F(CollationChoiceTest, ProcessLocaleIsLeftAlone) {
    apply({"cs_CZ.UTF-8", {}, {}});
    init_czech_locale_for_sort();
    // A null second argument only asks for the current locale. A program starts in "C", so that
    // answer shows that choosing a collation did not call setlocale with the user's locale. For
    // LC_NUMERIC a Czech setting would bring a decimal comma into number formatting and parsing.
    EXPECT_STREQ(std::setlocale(LC_COLLATE, nullptr), "C");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
}  // namespace tolvan
