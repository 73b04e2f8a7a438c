// Language selection and catalog lookup: the built catalogs, the fallbacks,
// the warning for a damaged catalog, both byte orders of the .mo format and
// the plural rule evaluator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "language/lang.h"
#include "language/mo_catalog.h"
#include "language/program_dir.h"
#include "support/test_folder_name.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using tolvan::MoCatalog;
using tolvan::MoError;
using tolvan::PluralExpression;

namespace {

// Removes the test's own compiled catalogs when the process ends.
struct OwnedDir {
    // Stays empty when there is nothing to delete.
    fs::path path;
    ~OwnedDir() {
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor that runs while the process ends.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// The staged program folder when its catalogs are built (full builds);
// otherwise a folder where the test compiles them from the sources.
fs::path catalog_program_dir() {
    fs::path stage = TOLVAN_STAGE_DIR;
    // The Czech catalog stands for all three: when it is there, the stage folder is used without
    // looking for the others.
    if (fs::exists(stage / "locales/cs/LC_MESSAGES/tolvan.mo")) return stage;
    // Static, so the folder outlives this call and is deleted when the process ends.
    static OwnedDir owned;
    fs::path dir = fs::temp_directory_path() / ("tolvan_lang_test_" + std::to_string(::getpid()));
    // Set before msgfmt runs, so a folder left half filled by a failed compilation is deleted too.
    owned.path = dir;
    for (const char* lang : {"cs", "sk", "es"}) {
        fs::path out = dir / "locales" / lang / "LC_MESSAGES";
        fs::create_directories(out);
        std::string command = std::string("msgfmt -o '") + (out / "tolvan.mo").string() + "' '" +
                              TOLVAN_SOURCE_DIR + "/data/locales/" + lang + ".po'";
        // An empty path means failure. The tests assert on it and give their own message.
        if (std::system(command.c_str()) != 0) return {};
    }
    return dir;
}

const fs::path& built_program_dir() {
    // The catalogs are found or compiled on the first call, and the outcome, an empty path
    // included, is kept for the rest of the process.
    static const fs::path dir = catalog_program_dir();
    return dir;
}

// One message as make_mo writes it. Both strings may hold NULs inside, so they must be built with
// their full length, such as from "..."s literals.
struct MoEntry {
    std::string id;           // "singular" or "singular\0plural"
    std::string translation;  // forms separated by NUL
};

void put_word(std::string& out, std::uint32_t value, bool big_endian) {
    for (int i = 0; i < 4; ++i) {
        // Little endian sends the lowest byte first, big endian the highest: 0x950412de becomes de
        // 12 04 95 or 95 04 12 de.
        int shift = big_endian ? 8 * (3 - i) : 8 * i;
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// Overwrites four bytes in place. The size does not change, so the other offsets in the file stay
// true.
void set_word(std::string& out, std::size_t at, std::uint32_t value, bool big_endian) {
    std::string word;
    put_word(word, value, big_endian);
    out.replace(at, 4, word);
}

// A .mo file in the given byte order, without a hash table.
std::string make_mo(const std::vector<MoEntry>& entries, bool big_endian) {
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The header is seven words, 28 bytes, and each table entry is two words, 8 bytes. For three
    // entries the originals start at 28, the translations at 52 and the strings at 76.
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t data = translations + 8 * n;
    std::string out;
    put_word(out, 0x950412deU, big_endian);
    put_word(out, 0, big_endian);
    put_word(out, n, big_endian);
    put_word(out, originals, big_endian);
    put_word(out, translations, big_endian);
    put_word(out, 0, big_endian);
    // The hash table's size, written just before, is zero, so its offset merely points to where
    // the strings begin.
    put_word(out, data, big_endian);
    std::string strings;
    // Appends a table to the file and the matching strings to a separate buffer. The offset is
    // taken before the string is added, and the length leaves out the closing NUL, as the format
    // wants.
    auto table = [&](bool original) {
        for (const MoEntry& e : entries) {
            const std::string& s = original ? e.id : e.translation;
            put_word(out, static_cast<std::uint32_t>(s.size()), big_endian);
            put_word(out, static_cast<std::uint32_t>(data + strings.size()), big_endian);
            strings += s;
            strings.push_back('\0');
        }
    };
    // The originals must come first, because the header has already promised the tables in this
    // order.
    table(true);
    table(false);
    return out + strings;
}

// A .mo file whose entries point into one block of strings, as a damaged or
// hostile file may: each entry is (offset, length) of its original and of
// its translation inside `pool`.
struct PoolRef {
    // The offset counts from the start of the pool, and the length leaves out any closing NUL.
    std::uint32_t offset, length;
};
// Little endian only. The references are written without a check, so entries may overlap, repeat
// or point anywhere in the pool.
std::string make_mo_into_pool(const std::string& pool, const std::vector<std::pair<PoolRef, PoolRef>>& entries) {
    const auto n = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28, translations = originals + 8 * n, data = translations + 8 * n;
    std::string out;
    for (std::uint32_t word : {0x950412deU, 0U, n, originals, translations, 0U, data}) put_word(out, word, false);
    for (bool original : {true, false})
        for (const auto& [id, translation] : entries) {
            const PoolRef& ref = original ? id : translation;
            // The file wants the length before the offset, the reverse of the order in PoolRef.
            put_word(out, ref.length, false);
            put_word(out, data + ref.offset, false);
        }
    return out + pool;
}

// The rule gives form 0 for 1, form 1 for 2 to 4, and form 2 for all else, 0 included.
const std::string kThreeFormsHeader =
    "Content-Type: text/plain; charset=UTF-8\n"
    "Plural-Forms: nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;\n";

// The entry with the empty id carries the header. The plural entry needs the s suffix, since a
// plain literal would end at its first NUL and lose the other forms.
std::vector<MoEntry> sample_entries(const std::string& header) {
    return {
        {"", header},
        {"Ready", "Připraven"},
        {"%d file\0%d files"s, "%d soubor\0%d soubory\0%d souborů"s},
    };
}

// Creates the missing folders first, so a test can write straight to a catalog path. Binary mode
// keeps the bytes as they are.
void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test an empty locale folder to fill with catalogs of its own, so damaged files never
// touch the built ones.
class TempLocales : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tolvan_locales_" + std::to_string(::getpid()) + "_" + tolvan::test::test_folder_name());
        // Clears what an earlier run with the same process number may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        tolvan::set_locale_dir_for_tests(dir_.string());
    }
    void TearDown() override {
        // Points the module back to the built catalogs and loads Czech from there before the
        // temporary folder is deleted.
        tolvan::set_locale_dir_for_tests((built_program_dir() / "locales").string());
        tolvan::set_language("cs");
        fs::remove_all(dir_);
    }
    fs::path catalog_path(const std::string& folder) const {
        return dir_ / folder / "LC_MESSAGES" / "tolvan.mo";
    }
    fs::path dir_;
};

// The built catalogs for one test. Only for the test: the other test files
// of the layer share this program and expect the real program folder.
class LanguageTest : public ::testing::Test {
protected:
    // Program folder and locale folder are two separate settings, so both are pointed at the built
    // catalogs.
    void SetUp() override {
        ASSERT_FALSE(built_program_dir().empty()) << "msgfmt could not compile the catalogs";
        tolvan::set_program_dir_for_tests(built_program_dir());
        tolvan::set_locale_dir_for_tests((built_program_dir() / "locales").string());
    }
    void TearDown() override { tolvan::set_program_dir_for_tests({}); }
};

// Returns just what the language switch prints, which is how the tests tell a silent switch from
// one with a warning.
std::string select_capturing_stdout(const std::string& code) {
    ::testing::internal::CaptureStdout();
    tolvan::set_language(code);
    return ::testing::internal::GetCapturedStdout();
}

// The module selects Czech by itself when first used. Run in a fresh process
// so that no other test has touched the module before.
TEST(LanguageStartTest, SelectsCzechFromTheProgramFolderOnFirstUse) {
    ASSERT_FALSE(built_program_dir().empty()) << "msgfmt could not compile the catalogs";
    // Must be set before EXPECT_EXIT, which reads the style when it starts the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs this body again in the fresh process, so the
    // folder is set there before the module's first use.
    tolvan::set_program_dir_for_tests(built_program_dir());
    // A failed expectation inside the child would not reach the parent, so the child sums up its
    // checks in its exit status. The empty pattern accepts whatever it writes to stderr.
    EXPECT_EXIT(
        {
            bool ok = tolvan::get_language() == "cs" &&
                      tolvan::get_locale_dir() == (built_program_dir() / "locales").string() &&
                      tolvan::_("ERROR: %s") == "CHYBA: %s";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    tolvan::set_program_dir_for_tests({});
}

TEST_F(LanguageTest, CzechCatalogTranslatesAndPicksThreePluralForms) {
    ASSERT_FALSE(built_program_dir().empty());
    EXPECT_EQ(select_capturing_stdout("cs"), "");
    EXPECT_EQ(tolvan::get_language(), "cs");
    EXPECT_EQ(tolvan::_("Syntax Error: %s"), "Syntaktická chyba: %s");
    // The named placeholders come back untouched: the lookup translates and leaves the filling in
    // to the caller.
    EXPECT_EQ(tolvan::_("ERROR on line %(line_num)s: %(err_msg)s"), "CHYBA na řádku %(line_num)s: %(err_msg)s");
    const char* one = "Program contains %d error.";
    const char* many = "Program contains %d errors.";
    EXPECT_EQ(tolvan::ngettext(one, many, 1), "Program obsahuje %d chybu.");
    EXPECT_EQ(tolvan::ngettext(one, many, 3), "Program obsahuje %d chyby.");
    EXPECT_EQ(tolvan::ngettext(one, many, 5), "Program obsahuje %d chyb.");
    // Zero takes the same form as five, not the singular.
    EXPECT_EQ(tolvan::ngettext(one, many, 0), "Program obsahuje %d chyb.");
}

TEST_F(LanguageTest, SlovakAndSpanishCatalogsAreUsedForTheirCodes) {
    ASSERT_FALSE(built_program_dir().empty());
    const char* one = "Program contains %d error.";
    const char* many = "Program contains %d errors.";
    tolvan::set_language("sk");
    // "chýb" differs from the Czech "chyb" by its accent alone, which shows that the Slovak
    // catalog answered.
    EXPECT_EQ(tolvan::ngettext(one, many, 5), "Program obsahuje %d chýb.");
    tolvan::set_language("es");
    EXPECT_EQ(tolvan::_("Syntax Error: %s"), "Error de sintaxis: %s");
    EXPECT_EQ(tolvan::ngettext(one, many, 1), "El programa contiene %d error.");
    EXPECT_EQ(tolvan::ngettext(one, many, 2), "El programa contiene %d errores.");
    tolvan::set_language("cs");
}

TEST_F(LanguageTest, MissingEntriesFallBackToTheEnglishIds) {
    ASSERT_FALSE(built_program_dir().empty());
    tolvan::set_language("cs");
    EXPECT_EQ(tolvan::_("No such message id"), "No such message id");
    // In a .mo file the empty id holds the header. A plain lookup would return the header text
    // here, so the empty id has to give an empty string.
    EXPECT_EQ(tolvan::_(""), "");
    // Without an entry the English rule decides: exactly 1 takes the singular, and 0, 3 and -1
    // take the plural.
    EXPECT_EQ(tolvan::ngettext("%d apple", "%d apples", 1), "%d apple");
    EXPECT_EQ(tolvan::ngettext("%d apple", "%d apples", 0), "%d apples");
    EXPECT_EQ(tolvan::ngettext("%d apple", "%d apples", 3), "%d apples");
    EXPECT_EQ(tolvan::ngettext("%d apple", "%d apples", -1), "%d apples");
}

TEST_F(LanguageTest, LanguagesWithoutCatalogGiveTheIdsSilently) {
    ASSERT_FALSE(built_program_dir().empty());
    // The last code would lead out of the folder if it were pasted into a path. It is treated like
    // any code without a catalog, yet get_language still reports what was asked for.
    for (const char* code : {"en", "de", "", "../cs"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(select_capturing_stdout(code), "");
        EXPECT_EQ(tolvan::get_language(), code);
        EXPECT_EQ(tolvan::_("Syntax Error: %s"), "Syntax Error: %s");
        EXPECT_EQ(tolvan::ngettext("Program contains %d error.", "Program contains %d errors.", 1),
                  "Program contains %d error.");
        EXPECT_EQ(tolvan::ngettext("Program contains %d error.", "Program contains %d errors.", 3),
                  "Program contains %d errors.");
    }
    tolvan::set_language("cs");
}

TEST_F(TempLocales, DamagedCatalogPrintsOneWarningAndLeavesEnglish) {
    write_file(catalog_path("cs"), "not a catalog at all");
    const std::string path = catalog_path("cs").string();
    EXPECT_EQ(select_capturing_stdout("cs"),
              "VAROVÁNÍ: Nepodařilo se načíst překlad pro jazyk 'cs': Bad magic number: '" + path + "'\n");
    // The language counts as selected even though its catalog failed; only the translations are
    // absent.
    EXPECT_EQ(tolvan::get_language(), "cs");
    EXPECT_EQ(tolvan::_("Ready"), "Ready");

    // A truncated catalog: the string tables point past the end.
    std::string truncated = make_mo(sample_entries(kThreeFormsHeader), false);
    // Forty bytes keep the 28-byte header and one and a half of the three entries in the originals
    // table.
    truncated.resize(40);
    write_file(catalog_path("sk"), truncated);
    EXPECT_EQ(select_capturing_stdout("sk"), "VAROVÁNÍ: Nepodařilo se načíst překlad pro jazyk 'sk': File is corrupt: '" +
                                                 catalog_path("sk").string() + "'\n");
    EXPECT_EQ(tolvan::_("Ready"), "Ready");
}

// The ids are English already, so a broken English catalog loses nothing and deserves no warning.
TEST_F(TempLocales, DamagedEnglishCatalogIsSilent) {
    write_file(catalog_path("en"), "garbage");
    EXPECT_EQ(select_capturing_stdout("en"), "");
    EXPECT_EQ(tolvan::_("Ready"), "Ready");
}

TEST_F(TempLocales, UnreadableCatalogIsReportedWithTheSystemError) {
    fs::create_directories(catalog_path("es"));  // a folder where the file should be
    // 21 is EISDIR on Linux. The system's reason is shown here, while a file that can be read but
    // not parsed gets the reader's own message.
    EXPECT_EQ(select_capturing_stdout("es"), "VAROVÁNÍ: Nepodařilo se načíst překlad pro jazyk 'es': [Errno 21] Is a directory: '" +
                                                 catalog_path("es").string() + "'\n");
}

TEST_F(TempLocales, BigEndianCatalogIsLoaded) {
    write_file(catalog_path("cs"), make_mo(sample_entries(kThreeFormsHeader), true));
    EXPECT_EQ(select_capturing_stdout("cs"), "");
    EXPECT_EQ(tolvan::_("Ready"), "Připraven");
    EXPECT_EQ(tolvan::ngettext("%d file", "%d files", 4), "%d soubory");
}

// Both Czech folders hold a valid catalog and cs_CZ is preferred to cs. The xx catalog is valid
// too, but its code is not a known one, so the file is left alone and the id comes back.
TEST_F(TempLocales, MoreSpecificFolderWinsAndOnlyKnownCodesBecomePaths) {
    write_file(catalog_path("cs"), make_mo({{"", kThreeFormsHeader}, {"Ready", "bare"}}, false));
    write_file(catalog_path("cs_CZ"), make_mo({{"", kThreeFormsHeader}, {"Ready", "specific"}}, false));
    write_file(catalog_path("xx"), make_mo({{"", kThreeFormsHeader}, {"Ready", "unknown code"}}, false));
    tolvan::set_language("cs");
    EXPECT_EQ(tolvan::_("Ready"), "specific");
    EXPECT_EQ(select_capturing_stdout("xx"), "");
    EXPECT_EQ(tolvan::_("Ready"), "Ready");
}

TEST_F(TempLocales, ReadersNeverSeeAHalfSwappedCatalog) {
    write_file(catalog_path("cs"), make_mo(sample_entries(kThreeFormsHeader), false));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            while (!stop.load()) {
                // A reader may see the state before or after a switch, so the id and the Czech
                // text are both right; anything else counts as a torn catalog.
                std::string text = tolvan::_("Ready");
                if (text != "Ready" && text != "Připraven") bad.fetch_add(1);
            }
        });
    // Even turns load the catalog and odd turns drop it, so the readers meet a hundred changes in
    // each direction.
    for (int i = 0; i < 200; ++i) tolvan::set_language(i % 2 == 0 ? "cs" : "de");
    // Must come before the joins, because the readers loop until they see it.
    stop.store(true);
    for (auto& t : readers) t.join();
    EXPECT_EQ(bad.load(), 0);
}

// --- The .mo reader ---------------------------------------------------------

TEST(MoCatalogTest, BothByteOrdersGiveTheSameCatalog) {
    for (bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "big endian" : "little endian");
        MoCatalog catalog = MoCatalog::parse(make_mo(sample_entries(kThreeFormsHeader), big_endian));
        // Three entries were written, but the header is not counted as a message.
        EXPECT_EQ(catalog.size(), 2u);
        EXPECT_EQ(catalog.nplurals(), 3);
        // The field was written as "Content-Type", so names are matched without regard to case.
        EXPECT_EQ(catalog.header_field("content-type"), "text/plain; charset=UTF-8");
        EXPECT_EQ(catalog.find("Ready"), "Připraven");
        EXPECT_EQ(catalog.find("Missing"), std::nullopt);
        EXPECT_EQ(catalog.find(""), std::nullopt);  // the header is no translation
        EXPECT_EQ(catalog.find_plural("%d file", 1), "%d soubor");
        EXPECT_EQ(catalog.find_plural("%d file", 2), "%d soubory");
        // 11 is neither 1 nor within 2 to 4, so the rule gives form 2.
        EXPECT_EQ(catalog.find_plural("%d file", 11), "%d souborů");
        EXPECT_EQ(catalog.find_plural("%d files", 11), std::nullopt);  // looked up by the singular
    }
}

TEST(MoCatalogTest, WithoutPluralRuleEveryCountButOneTakesThePluralForm) {
    MoCatalog catalog = MoCatalog::parse(
        make_mo({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                 {"%d dog\0%d dogs"s, "%d perro\0%d perros"s}},
                false));
    EXPECT_EQ(catalog.find_plural("%d dog", 1), "%d perro");
    EXPECT_EQ(catalog.find_plural("%d dog", 0), "%d perros");
    EXPECT_EQ(catalog.find_plural("%d dog", 7), "%d perros");
}

TEST(MoCatalogTest, RuleChoosingAMissingFormGivesNoTranslation) {
    // The rule returns n itself. For 2 that is within nplurals=3, but the entry has just two
    // forms, so the number of forms has to be checked for each entry, not only against the header.
    MoCatalog catalog = MoCatalog::parse(make_mo(
        {{"", "Plural-Forms: nplurals=3; plural=n;\n"}, {"a\0b"s, "x\0y"s}}, false));
    EXPECT_EQ(catalog.find_plural("a", 1), "y");
    EXPECT_EQ(catalog.find_plural("a", 2), std::nullopt);
}

TEST(MoCatalogTest, DamagedDataIsRejectedWithAnError) {
    const std::string good = make_mo(sample_entries(kThreeFormsHeader), false);
    // Returns a patched copy, so each case differs from a good file in one word.
    auto with_word = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        set_word(bytes, at, value, false);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The patched offsets follow the header: 0 magic, 4 revision, 8 count, 12 start of the
    // originals. 28 + 8 is the length of the second original, "Ready", and four bytes on is its
    // offset. The major revision is the upper half of its word, so 0x00020000 reads as 2. The
    // length 0xFFFFFFF0 would wrap round to a small end if it were added to the offset in 32 bits.
    const std::vector<Case> cases = {
        {"empty", "", "Bad magic number: 'x.mo'"},
        {"short", good.substr(0, 3), "Bad magic number: 'x.mo'"},
        {"bad magic", with_word(0, 0x12345678U), "Bad magic number: 'x.mo'"},
        {"header cut", good.substr(0, 20), "File is corrupt: 'x.mo'"},
        {"major revision 2", with_word(4, 0x00020000U), "Bad version number 2: 'x.mo'"},
        {"huge count", with_word(8, 0xFFFFFFFFU), "File is corrupt: 'x.mo'"},
        {"table past end", with_word(12, static_cast<std::uint32_t>(good.size())), "File is corrupt: 'x.mo'"},
        {"string past end", with_word(28 + 8 + 4, static_cast<std::uint32_t>(good.size())), "File is corrupt: 'x.mo'"},
        {"length past end", with_word(28 + 8, 0xFFFFFFF0U), "File is corrupt: 'x.mo'"},
        {"strings cut", good.substr(0, good.size() - 10), "File is corrupt: 'x.mo'"},
        {"originals overlapping past the file size",
         [] {
             // Distinct strings that share their bytes: reading each in turn
             // would cost far more than the file is long.
             const std::string pool(65536, 'x');
             std::vector<std::pair<PoolRef, PoolRef>> entries;
             // Entry i runs from byte i to the end of the pool, so no two ids are alike. Together
             // they come to 4,192,288 bytes in a file of 66,588.
             for (std::uint32_t i = 0; i < 64; ++i) entries.push_back({{i, 65536 - i}, {0, 1}});
             return make_mo_into_pool(pool, entries);
         }(),
         "File is corrupt: 'x.mo'"},
        {"bad plural rule",
         make_mo({{"", "Plural-Forms: nplurals=2; plural=n !=;\n"}}, false),
         "Bad plural form expression (unexpected end): n !="},
        {"bad nplurals", make_mo({{"", "Plural-Forms: nplurals=x; plural=n != 1;\n"}}, false),
         "Bad plural forms header: nplurals=x; plural=n != 1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            MoCatalog::parse(c.bytes, "x.mo");
            // Reached only if parse returns, which would mean the damaged file was taken as good.
            ADD_FAILURE() << "accepted";
        } catch (const MoError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// 100,000 entries naming one 1 MB id: each distinct string is read once, so
// the file loads in time proportional to its size, and the last entry of a
// repeated id wins as it always has.
TEST(MoCatalogTest, EntriesSharingOneHugeIdLoadWithTheirTranslations) {
    const std::string huge(1 << 20, 'x');
    const std::string pool = "Ready\0Připraven\0first\0last\0five\0"s + huge + '\0';
    // The offsets count bytes, not letters: "Připraven" has nine letters but takes ten bytes, so
    // "first" begins at 17. A change to the pool means counting all of these again.
    const PoolRef ready{0, 5}, pripraven{6, 10}, first{17, 5}, last{23, 4}, five{28, 4};
    // Both ids start at the same offset and differ only in length, so a reader that recognised
    // repeated strings by offset alone would mix them up.
    const PoolRef huge_id{33, static_cast<std::uint32_t>(huge.size())}, huge_prefix{33, 5};
    std::vector<std::pair<PoolRef, PoolRef>> entries{{ready, pripraven}, {huge_prefix, five}};
    // Copying the id for each entry would move about 100 GB.
    for (int i = 0; i < 100000; ++i) entries.push_back({huge_id, first});
    entries.push_back({huge_id, last});
    const MoCatalog catalog = MoCatalog::parse(make_mo_into_pool(pool, entries), "hostile.mo");
    // "Ready", the five-letter id and the huge id: the repeats fold into one message.
    EXPECT_EQ(catalog.size(), 3u);
    EXPECT_EQ(catalog.find("Ready"), "Připraven");
    EXPECT_EQ(catalog.find("xxxxx"), "five");
    EXPECT_EQ(catalog.find(huge), "last");
    // One letter shorter than the huge id, so it must not match.
    EXPECT_EQ(catalog.find(huge.substr(1)), std::nullopt);
}

TEST(MoCatalogTest, MinorRevisionsAreAccepted) {
    std::string bytes = make_mo(sample_entries(kThreeFormsHeader), true);
    // The upper half is the major revision, 1, and the lower half the minor, 1. The word has to be
    // patched in the byte order the file was made with.
    set_word(bytes, 4, 0x00010001U, true);
    EXPECT_EQ(MoCatalog::parse(bytes).find("Ready"), "Připraven");
}

// --- The plural rule --------------------------------------------------------

TEST(PluralExpressionTest, EvaluatesTheCExpressionsOfRealCatalogs) {
    struct Case {
        const char* expression;
        std::uint64_t n;
        std::uint64_t expected;
    };
    // Besides real rules these pin down precedence, grouping and edge cases. "20 / 3 % 4" goes
    // left to right, 6 % 4 = 2. For n = 112 the last digit is 2, but 112 % 100 = 12 is neither
    // below 10 nor at least 20, so the form is 2. Division and remainder by zero give 0 instead of
    // stopping the program, and "0 - 1" wraps to the largest 64-bit value, which is above 5.
    const Case cases[] = {
        {"(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", 1, 0},
        {"(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", 3, 1},
        {"(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", 5, 2},
        {"(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", 0, 2},
        {"(n != 1)", 1, 0},
        {"(n != 1)", 0, 1},
        {"n>1", 1, 0},
        {"0", 7, 0},
        {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 21, 0},
        {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 11, 2},
        {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 22, 1},
        {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 112, 2},
        {"n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5", 105, 3},
        {"n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5", 111, 4},
        {"n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5", 100, 5},
        {"2 + 3 * 4", 0, 14},
        {"(2 + 3) * 4", 0, 20},
        {"10 - 4 - 3", 0, 3},
        {"20 / 3 % 4", 0, 2},
        {"n / 0", 5, 0},
        {"n % 0", 5, 0},
        {"!n", 0, 1},
        {"!!n", 7, 1},
        {"n <= 2 == 1", 2, 1},
        {"n < 2 != n > 2", 3, 1},
        {"n > 1 || n / 0", 5, 1},
        {"n == 1 && 1 / (n - 1)", 1, 0},
        {"n ? 1 ? 2 : 3 : 4", 1, 2},
        {"n ? 1 ? 2 : 3 : 4", 0, 4},
        {" \tn\n==\n1 ", 1, 1},
        {"0 - 1 > 5", 0, 1},  // unsigned arithmetic, as gettext uses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " with n=" + std::to_string(c.n));
        EXPECT_EQ(PluralExpression::parse(c.expression).evaluate(c.n), c.expected);
    }
}

TEST(PluralExpressionTest, RejectsMalformedExpressions) {
    // Well formed, but nested 5,000 deep. The parser has to refuse it with an error rather than
    // follow it down.
    std::string deep(5000, '(');
    deep += "n";
    deep += std::string(5000, ')');
    // Also well formed, and without any nesting: a chain of 300 additions is refused for its
    // length.
    std::string long_chain = "n";
    for (int i = 0; i < 300; ++i) long_chain += "+n";
    // Some of these, such as "n & 1" and "-n", are valid C but outside the operators the parser
    // accepts. The long number does not fit in 64 bits and must be refused, not cut down.
    const std::string cases[] = {
        "", "n +", "(n", "n)", "n ? 1", "x", "nn", "1n", "n = 1", "n & 1", "n | 1", "-n", "n ! 1",
        "99999999999999999999999", deep, long_chain,
    };
    for (const std::string& text : cases) {
        // Shortened so that the 10,001-character case does not flood the failure message.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_THROW(PluralExpression::parse(text), MoError);
    }
}

}  // namespace
