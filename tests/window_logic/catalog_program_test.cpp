// A catalog program's download without the window: the address and suffix
// of each name, the ping's data, the temporary file, the loader a file goes
// to and the words each loader says.
#include "online/logic/catalog_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Only the bare host name is given to catalog_program_address, which adds the scheme and the
// folder. PROGRAMS below spells out the result the test expects, so a change of that path in the
// code must be made here as well.
constexpr const char* HOST = "h.test";
constexpr const char* PROGRAMS = "https://h.test/tolvan/interpreter/programs/";

TEST(CatalogProgramTest, AddressSuffixAndLoaderOfEachName) {
    struct Case {
        std::string file_url;
        std::string final_url;
        std::string suffix;
        CatalogLoader loader;
    };
    const std::string p = PROGRAMS;
    // A relative name loses its outer blanks and leading slashes before it is put after the
    // folder, and blanks and letters outside ASCII are percent-encoded as UTF-8: "ž" becomes
    // %C5%BE. A full http or https address stays as it is, capitals included. The suffix is read
    // from the very end of the address, so "had.bas?v=2" does not end in .bas; it gets .bin and
    // goes to the guessing loader.
    const std::vector<Case> cases{
        {"hry/had.bas", p + "hry/had.bas", ".bas", CatalogLoader::bas},
        {"/had.bas", p + "had.bas", ".bas", CatalogLoader::bas},
        {"//had.bas", p + "had.bas", ".bas", CatalogLoader::bas},
        {"  HAD.BAS \n", p + "HAD.BAS", ".bas", CatalogLoader::bas},
        {"HTTPS://Other.test/Games/Had.Bas", "HTTPS://Other.test/Games/Had.Bas", ".bas", CatalogLoader::bas},
        {"http://other.test/list.TXT", "http://other.test/list.TXT", ".txt", CatalogLoader::txt},
        {"had.bas?v=2", p + "had.bas?v=2", ".bin", CatalogLoader::guess},
        {"had.bas#top", p + "had.bas#top", ".bin", CatalogLoader::guess},
        {"had", p + "had", ".bin", CatalogLoader::guess},
        {"Had a žába.bas", p + "Had%20a%20%C5%BE%C3%A1ba.bas", ".bas", CatalogLoader::bas},
    };
    for (const Case& c : cases) {
        // The three functions are chained as in a download: the address gives the suffix, and the
        // suffix gives the loader. A wrong address can therefore make the later checks of the same
        // row fail too.
        const std::string address = catalog_program_address(c.file_url, HOST);
        EXPECT_EQ(address, c.final_url) << c.file_url;
        const std::string suffix = catalog_program_suffix(address);
        EXPECT_EQ(suffix, c.suffix) << c.file_url;
        EXPECT_EQ(catalog_loader_for("/tmp/tolvan_db_abc" + suffix), c.loader) << c.file_url;
    }
}

TEST(CatalogProgramTest, TheLoaderFollowsTheFilesEndingInAnyCase) {
    EXPECT_EQ(catalog_loader_for("/tmp/X.BAS"), CatalogLoader::bas);
    EXPECT_EQ(catalog_loader_for("/tmp/x.Txt"), CatalogLoader::txt);
    // Only the last extension decides. A file named x.bas.bin is guessed although .bas stands in
    // its name.
    EXPECT_EQ(catalog_loader_for("/tmp/x.bas.bin"), CatalogLoader::guess);
}

TEST(CatalogProgramTest, ThePingCarriesTheTrimmedNameElseTheAddressesLastPart) {
    // The record's name keeps its folder, "hry/had.bas", while the fallback keeps only what
    // follows the last slash of the address, "had.bas". An address without a slash is used whole.
    EXPECT_EQ(catalog_ping_data("  hry/had.bas\t", "https://h/x/hry/had.bas"), "hry/had.bas");
    EXPECT_EQ(catalog_ping_data("", "https://h/x/hry/had.bas"), "had.bas");
    EXPECT_EQ(catalog_ping_data(" ", "had.bas"), "had.bas");
}

TEST(CatalogProgramTest, ProgramsAreFetchedOverHttpsOnlyWithTheirLimits) {
    const HttpOptions options = catalog_program_options();
    EXPECT_TRUE(options.https_only);
    EXPECT_EQ(options.connect_timeout_ms, 20000);
    EXPECT_EQ(options.idle_timeout_s, 20);
    // The limit is 16 MiB, that is 16777216 bytes.
    EXPECT_EQ(options.max_body, 16u * 1024 * 1024);
}

TEST(CatalogProgramTest, TheTemporaryFileIsNewPrivateAndNamedByItsSuffix) {
    const fs::path folder = fs::temp_directory_path();
    std::vector<fs::path> made;
    // The suffix .bas comes twice, because files with different suffixes would have different
    // names anyway; only the repeated one shows that the name itself is new each time.
    for (const std::string suffix : {".bas", ".txt", ".bin", ".bas"}) {
        const CatalogTempFile file = make_catalog_temp_file(suffix);
        ASSERT_GE(file.fd, 0);
        // The descriptor comes back open for writing, and closing it is left to the caller.
        EXPECT_EQ(::write(file.fd, "x", 1), 1);
        ::close(file.fd);
        EXPECT_EQ(file.path.parent_path(), folder);
        const std::string name = file.path.filename().string();
        // With a start position of 0, rfind can match only at the beginning, so this tests a
        // prefix.
        EXPECT_EQ(name.rfind("tolvan_db_", 0), 0u) << name;
        EXPECT_EQ(file.path.extension().string(), suffix);
        struct stat st {};
        ASSERT_EQ(::stat(file.path.c_str(), &st), 0);
        // st_mode also holds the file type; the mask leaves the permission bits, and 0600 lets
        // only the owner read and write.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        for (const fs::path& other : made) EXPECT_NE(other, file.path);
        made.push_back(file.path);
    }
    // The files are removed only after the loop. Removing each one at once would free its name,
    // and a later file could then rightly get the same one.
    for (const fs::path& path : made) fs::remove(path);
}

TEST(CatalogProgramTest, WhatEachLoaderSays) {
    struct Case {
        bool guess;
        bool has_lines;
        std::size_t errors;
        bool suppress;
        std::string text;
        bool read_errors;
    };
    // The suppress flag drops the error count from both wordings. The .bas loader asks for the
    // errors to be read only when it has some and may tell them: one error gives the text ending
    // in a colon and read_errors true. The guessing loader never asks for that, and without
    // program lines it reports plain text whatever its error count, as the last row shows with 1.
    const std::vector<Case> cases{
        {false, true, 0, false, "Program loaded from catalog successfully.", false},
        {false, true, 0, true, "Program loaded from catalog.", false},
        {false, false, 1, false, "Program loaded from catalog with 1 error(s):", true},
        {false, true, 3, true, "Program loaded from catalog.", false},
        {true, true, 3, false, "Program loaded with errors: 3", false},
        {true, true, 3, true, "Program loaded.", false},
        {true, true, 0, false, "Program loaded.", false},
        {true, false, 1, false, "Program loaded as text.", false},
    };
    for (const Case& c : cases) {
        // bas_announcement takes no has_lines, so that column has no effect in the rows where
        // guess is false.
        const CatalogAnnouncement said =
            c.guess ? guess_announcement(c.has_lines, c.errors, c.suppress) : bas_announcement(c.errors, c.suppress);
        EXPECT_EQ(said.text, c.text);
        EXPECT_EQ(said.read_errors, c.read_errors) << c.text;
    }
    EXPECT_EQ(txt_announcement(), "Text program loaded from catalog into the editor.");
}

}  // namespace
}  // namespace tolvan
