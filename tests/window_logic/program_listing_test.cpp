// The program files of the programs folder: which entries are listed, the
// two sort orders (collation and the accent-stripped fold), and names that
// are not UTF-8.
#include "dialogs/logic/program_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "window/logic/platform_helpers.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// The name has no Latin letters, so it shows how each sort branch places a name from another
// script.
const std::string kCyrillic = "Программа.txt";

// file_sort_order gives positions in its input rather than names. They are turned back into names
// here so that the tests can state an order as a readable list.
std::vector<std::string> sorted(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (std::size_t i : file_sort_order(names)) out.push_back(names[i]);
    return out;
}

// Chooses the sort branch for one test and puts the start-up's choice back.
class FileSortTest : public ::testing::Test {
protected:
    // The collation flag and LC_ALL are state of the whole process, so both are saved before a
    // test changes them. LC_ALL is copied into a string because a later setenv may invalidate the
    // pointer that getenv returned.
    void SetUp() override {
        saved_ok_ = CZECH_LOCALE_OK();
        if (const char* value = std::getenv("LC_ALL")) saved_lc_all_ = value;
    }
    void TearDown() override {
        // A variable that was not set is removed again rather than set to an empty string.
        saved_lc_all_ ? ::setenv("LC_ALL", saved_lc_all_->c_str(), 1) : ::unsetenv("LC_ALL");
        // The collation is initialised again only after LC_ALL is back, and the saved flag is
        // written last, so it is the value left for the next test.
        init_czech_locale_for_sort();
        set_czech_locale_ok(saved_ok_);
    }
    static void use_czech_collation() {
        ::setenv("LC_ALL", "cs_CZ.UTF-8", 1);
        ASSERT_TRUE(init_czech_locale_for_sort());
        // The locale in use is checked by name, so a collation for another language cannot pass as
        // the Czech one.
        ASSERT_EQ(collation_locale(), "cs_CZ");
        set_czech_locale_ok(true);
    }

    bool saved_ok_ = false;
    std::optional<std::string> saved_lc_all_;
};

TEST_F(FileSortTest, WithoutCollationFoldThenLowerCasedName) {
    set_czech_locale_ok(false);
    const std::vector<std::string> names = {"Ahoj.txt", "Ábel.bas", "x.bas.txt", "abel.bas", "Čas.bas",
                                            "1hra.bas", "cas.bas",  "x.bas",     kCyrillic};
    // The Cyrillic name folds to ".txt", and the full stop sorts before the digit "1", so it
    // leads. "abel.bas" and "Ábel.bas" share the fold "abel.bas"; the lower-cased names then
    // decide, with plain "a" before "á".
    const std::vector<std::string> expected = {kCyrillic, "1hra.bas", "abel.bas", "Ábel.bas", "Ahoj.txt",
                                               "cas.bas", "Čas.bas",  "x.bas",    "x.bas.txt"};
    EXPECT_EQ(sorted(names), expected);
}

TEST_F(FileSortTest, WithCzechCollation) {
    use_czech_collation();
    const std::vector<std::string> names = {"Ahoj.txt", "Ábel.bas", "x.bas.txt", "chata.bas", "abel.bas", "Čas.bas",
                                            "1hra.bas", "cas.bas",  "x.bas",     kCyrillic,   "hrad.bas", "ivan.bas"};
    // Č is a letter of its own after C, "ch" one after H; Cyrillic follows Latin.
    const std::vector<std::string> expected = {"1hra.bas", "abel.bas", "Ábel.bas",  "Ahoj.txt",
                                               "cas.bas",  "Čas.bas",  "hrad.bas",  "chata.bas",
                                               "ivan.bas", "x.bas",    "x.bas.txt", kCyrillic};
    // Unlike the order without collation, the digit leads and the Cyrillic name ends the list.
    // "chata.bas" stands between "hrad.bas" and "ivan.bas", where its first letter alone would put
    // it among the names in C.
    EXPECT_EQ(sorted(names), expected);
}

// Equal keys keep the folder's order, in both branches.
TEST_F(FileSortTest, SortIsStable) {
    struct Case {
        bool collation;
        std::vector<std::string> names;
        std::vector<std::size_t> order;
    };
    // The two spellings of é are canonically equivalent but differ in bytes. Collation is expected
    // to treat them as equal, which makes them a tie that only the input order can settle.
    const std::string nfc = "\xC3\xA9.bas";    // é
    const std::string nfd = "e\xCC\x81.bas";   // e + combining acute
    // Each tie is listed in both orders and expects {1, 2, 0} both times: the tied names at 1 and
    // 2 keep their order and move ahead of the name at 0. A hidden tie-break by bytes would fail
    // one case of the pair.
    const std::vector<Case> cases = {
        {false, {"b.bas", "A.bas", "a.bas"}, {1, 2, 0}},
        {false, {"b.bas", "a.bas", "A.bas"}, {1, 2, 0}},
        {true, {"f.bas", nfc, nfd}, {1, 2, 0}},
        {true, {"f.bas", nfd, nfc}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[1] + " " + c.names[2]);
        // The branch is chosen anew for each case because the flag keeps its value from the case
        // before.
        if (c.collation) use_czech_collation();
        else set_czech_locale_ok(false);
        EXPECT_EQ(file_sort_order(c.names), c.order);
    }
}

TEST_F(FileSortTest, KeyWithoutCollation) {
    using namespace std::string_literals;
    // The key is the accent-stripped fold, a zero byte, then the lower-cased name with its
    // accents. The s suffix keeps the text after the zero byte, which a plain C string would lose.
    // The zero byte also sorts below any character, so "x.bas" comes before "x.bas.txt".
    EXPECT_EQ(file_sort_key("Čas.BAS", nullptr), "cas.bas\0čas.bas"s);
    // The fold drops the Cyrillic letters and leaves ".txt"; the second half keeps them, so such
    // names still differ.
    EXPECT_EQ(file_sort_key(kCyrillic, nullptr), ".txt\0программа.txt"s);
}

TEST(ProgramFileNameTest, BasOrTxtInAnyCase) {
    // Only the end of the name counts, so "x.bas.txt" is accepted. Nothing needs to stand before
    // the full stop either, as ".bas" shows.
    for (const char* name : {"a.bas", "A.BAS", "b.Txt", "x.bas.txt", ".bas", "čas.bAs"})
        EXPECT_TRUE(is_program_file_name(name)) << name;
    for (const char* name : {"game.bas.bak", "readme.md", "bas", "a.ba", "a.basx", "a_bas", "", "a.tx t"})
        EXPECT_FALSE(is_program_file_name(name)) << name;
}

TEST(ProgramFileNameTest, IllFormedBytesShownAsReplacement) {
    EXPECT_EQ(displayable_file_name("Čas.bas"), "Čas.bas");
    // The byte FF cannot occur in UTF-8 and becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(displayable_file_name("bad\xFF.bas"), "bad\xEF\xBF\xBD.bas");
    // C4 opens a two-byte sequence, but the full stop cannot continue it. Only C4 is replaced, and
    // the full stop stays so that the extension is still shown.
    EXPECT_EQ(displayable_file_name("\xC4.bas"), "\xEF\xBF\xBD.bas");  // a cut sequence
}

class ProgramsFolderListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ok_ = CZECH_LOCALE_OK();
        // Collation is off, so the expected order of the listing does not depend on the locale of
        // the machine.
        set_czech_locale_ok(false);
        // The process id keeps test programs running at the same time out of each other's folder.
        // What an earlier process with the same id left behind is removed before the folder is
        // made.
        dir_ = fs::temp_directory_path() / ("tolvan-program-listing-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        set_czech_locale_ok(saved_ok_);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the folder is listed.
    void touch(const std::string& name) { std::ofstream(dir_ / name) << "10 PRINT 1\n"; }
    static std::vector<std::string> shown(const ProgramListing& listing) {
        std::vector<std::string> names;
        for (const ProgramFile& file : listing.files) names.push_back(file.display_name);
        return names;
    }

    fs::path dir_;
    bool saved_ok_ = false;
};

TEST_F(ProgramsFolderListingTest, RegularProgramFilesOnlyLinksFollowed) {
    for (const char* name : {"b.Txt", "a.BAS", "c.bas.bak", "readme.md", "target.dat"}) touch(name);
    // A folder is left out even with a program's extension, and so is a link to it. "link.bas" is
    // listed because its own name has the extension and its target is a regular file, although
    // "target.dat" would not be listed itself. The broken link is passed over without an error.
    fs::create_directory(dir_ / "old.bas");
    fs::create_directory_symlink(dir_ / "old.bas", dir_ / "folder-link.bas");
    fs::create_symlink(dir_ / "target.dat", dir_ / "link.bas");
    fs::create_symlink(dir_ / "missing.dat", dir_ / "broken.bas");
    const ProgramListing listing = list_program_files(dir_);
    EXPECT_FALSE(listing.error);
    EXPECT_EQ(shown(listing), (std::vector<std::string>{"a.BAS", "b.Txt", "link.bas"}));
    ASSERT_EQ(listing.files.size(), 3u);
    EXPECT_EQ(listing.files[0].file_name, fs::path("a.BAS"));
}

TEST_F(ProgramsFolderListingTest, NameThatIsNotUtf8KeepsItsBytes) {
    const std::string raw = "hra\xE8.bas";  // Latin-2 č
    touch(raw);
    touch("a.bas");
    const ProgramListing listing = list_program_files(dir_);
    // The byte E8 opens a longer sequence that ".bas" does not continue, so it is shown as one
    // U+FFFD. This must be an ASSERT, since the next lines read the second file.
    ASSERT_EQ(shown(listing), (std::vector<std::string>{"a.bas", "hra\xEF\xBF\xBD.bas"}));
    // The shown name no longer leads to the file; file_name keeps the original bytes, and the next
    // check finds the file with them.
    EXPECT_EQ(listing.files[1].file_name.native(), raw);
    EXPECT_TRUE(fs::is_regular_file(dir_ / listing.files[1].file_name));
}

TEST_F(ProgramsFolderListingTest, EmptyOrMissingFolderIsSilent) {
    // dir_ is empty at this point because SetUp has just made it. The three cases are an empty
    // folder, one that does not exist and an empty path.
    for (const fs::path& folder : {dir_, dir_ / "missing", fs::path()}) {
        SCOPED_TRACE(folder.string());
        const ProgramListing listing = list_program_files(folder);
        EXPECT_TRUE(listing.files.empty());
        EXPECT_FALSE(listing.error);
    }
}

TEST_F(ProgramsFolderListingTest, FolderThatCannotBeReadGivesTheError) {
    touch("plain.bas");
    // Both paths run into a regular file where a folder is needed. That is reported, unlike a
    // folder that is simply missing.
    for (const fs::path& folder : {dir_ / "plain.bas", dir_ / "plain.bas" / "sub"}) {
        SCOPED_TRACE(folder.string());
        const ProgramListing listing = list_program_files(folder);
        EXPECT_TRUE(listing.files.empty());
        ASSERT_TRUE(listing.error);
        const std::string prefix = "Error reading the program directory: ";
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the prefix.
        EXPECT_EQ(listing.error->rfind(prefix, 0), 0u) << *listing.error;
        EXPECT_NE(listing.error->find(folder.string()), std::string::npos) << *listing.error;
        // The message must be longer than the prefix, the path and two more characters together,
        // so it has to say something beyond which folder failed.
        EXPECT_GT(listing.error->size(), prefix.size() + folder.string().size() + 2);
    }
}

}  // namespace
}  // namespace tolvan
