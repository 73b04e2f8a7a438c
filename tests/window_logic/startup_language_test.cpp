// The language the start-up reads from settings.json: only a known code
// counts, and every kind of damage gives Czech.
#include "app/logic/startup_language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Feeds files to read_language_setting and checks the code it returns. The reader takes a path and
// reports no error: a file that is missing, unreadable, too large or not valid JSON throughout
// gives cs, the same answer as an unknown code. Tests put bytes into settings.json through write,
// which returns the path for the call around it. The folder, named after the process, is made anew
// for each test and removed after it.
class StartupLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tolvan-startup-language-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Deleting a file needs write and search rights on its folder, not on the file, so with
        // these rights remove_all can clear even a file whose own permissions a test has taken
        // away.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    fs::path write(const std::string& bytes) {
        const fs::path file = dir_ / "settings.json";
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the caller gets the path and reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

    fs::path dir_;
};

TEST_F(StartupLanguageTest, LanguageFromTheFileContents) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"English", R"({"language": "en", "speech_rate": 0})", "en"},
        {"Spanish", R"({"voice": "x", "language": "es"})", "es"},
        {"Slovak", "{\n    \"language\": \"sk\"\n}\n", "sk"},
        {"Czech", R"({"language": "cs"})", "cs"},
        {"byte-order mark", "\xEF\xBB\xBF{\"language\": \"en\"}", "en"},
        {"repeated key: the last counts", R"({"language": "de", "language": "es"})", "es"},
        {"repeated key: the last is no text", R"({"language": "en", "language": {"a": "en"}})", "cs"},
        {"escaped text", R"({"language": "\u0065\u006e"})", "en"},
        {"other keys may hold anything", R"({"a": [1, {"b": null}], "language": "sk", "z": -1.5e3})", "sk"},
        // Damage and unknown values.
        {"empty file", "", "cs"},
        {"only a byte-order mark", "\xEF\xBB\xBF", "cs"},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"language\": \"en\"}", "cs"},
        {"not JSON", "language = en", "cs"},
        {"truncated", R"({"language": "en")", "cs"},
        {"trailing text", R"({"language": "en"} x)", "cs"},
        {"comment", "// saved\n{\"language\": \"en\"}", "cs"},
        {"list", R"(["language", "en"])", "cs"},
        {"text", R"("en")", "cs"},
        {"null", "null", "cs"},
        {"missing key", R"({"speech_rate": 0})", "cs"},
        {"number", R"({"language": 9})", "cs"},
        {"null value", R"({"language": null})", "cs"},
        {"list value", R"({"language": ["en"]})", "cs"},
        {"unknown code", R"({"language": "de"})", "cs"},
        {"capitals", R"({"language": "EN"})", "cs"},
        {"region", R"({"language": "en_US"})", "cs"},
        {"blank", R"({"language": " en"})", "cs"},
        {"path", R"({"language": "../../etc/passwd"})", "cs"},
        {"empty code", R"({"language": ""})", "cs"},
        {"nested", R"({"general": {"language": "en"}})", "cs"},
        {"nested after it", R"({"language": "en", "general": {"language": "de"}})", "en"},
        {"inside a list", R"([{"language": "en"}])", "cs"},
        {"number beyond a double", R"({"language": "en", "x": 1e400})", "cs"},
        {"Latin-1 byte in another value", "{\"name\": \"Jan\xE9\", \"language\": \"en\"}", "cs"},
        {"overlong encoding", "{\"name\": \"\xC0\xAF\", \"language\": \"en\"}", "cs"},
        {"lone surrogate escape", R"({"name": "\ud800", "language": "en"})", "cs"},
        {"NUL after the object", std::string("{\"language\": \"en\"}\0", 19), "cs"},
        {"NUL before the object", std::string("\0{\"language\": \"en\"}", 19), "cs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_language_setting(write(c.bytes)), c.expected);
    }
}

// A file of any size up to the limit is read in one pass, however many keys
// its objects hold; a larger one is no settings file.
TEST_F(StartupLanguageTest, LargeFilesAreReadUpToALimit) {
    // The language comes after 300000 other keys, about 4 MB into the text, so the reader must go
    // on to the end of the object.
    std::string many = "{";
    for (int i = 0; i < 300000; ++i) many += "\"k" + std::to_string(i) + "\": 0, ";
    EXPECT_EQ(read_language_setting(write(many + "\"language\": \"en\"}")), "en");
    const std::string object = "{\"language\": \"en\"}";
    // Spaces after the object are valid JSON, so this file and the next differ only in size: this
    // one is exactly at the limit and counts, the next is one byte over and is refused whole.
    EXPECT_EQ(read_language_setting(write(object + std::string(MAX_SCANNED_SETTINGS_BYTES - object.size(), ' '))), "en");
    EXPECT_EQ(read_language_setting(write(object + std::string(MAX_SCANNED_SETTINGS_BYTES - object.size() + 1, ' '))),
              "cs");
}

TEST_F(StartupLanguageTest, FileThatCannotBeReadGivesCzech) {
    EXPECT_EQ(read_language_setting(dir_ / "missing.json"), "cs");
    EXPECT_EQ(read_language_setting(dir_), "cs");  // a folder
    fs::create_directories(dir_ / "settings.json.d");
    EXPECT_EQ(read_language_setting(dir_ / "settings.json.d"), "cs");
    // Permission bits do not stop root, who would read the file and get en.
    if (::geteuid() != 0) {  // root reads anything
        const fs::path file = write(R"({"language": "en"})");
        fs::permissions(file, fs::perms::none);
        EXPECT_EQ(read_language_setting(file), "cs");
    }
}

TEST_F(StartupLanguageTest, DeepNestingIsNoCrash) {
    std::string bytes = "{\"language\": \"en\", \"x\": ";
    // These brackets are closed properly and the file must be accepted, whereas load_settings_file
    // reports far shallower nesting as damage. A reader that called itself once per bracket could
    // run out of stack at this depth.
    bytes += std::string(200000, '[') + std::string(200000, ']') + "}";
    EXPECT_EQ(read_language_setting(write(bytes)), "en");
    // The same depth left open is plain invalid JSON and must end in the default code, not in a
    // crash.
    EXPECT_EQ(read_language_setting(write(std::string(200000, '['))), "cs");
}

}  // namespace
}  // namespace tolvan
