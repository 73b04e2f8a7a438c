// The user's folders: the data folder under the XDG configuration folder,
// made on demand, and the documents folder from user-dirs.dirs.
#include "platform/user_dirs.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Sets or unsets environment variables for one test and restores them.
class ScopedEnv {
public:
    // Remembers the value a variable had before the first change only. A test may set the same
    // name repeatedly in a loop and still get the original back at the end.
    void set(const char* name, std::optional<std::string> value) {
        if (saved_.end() == std::find_if(saved_.begin(), saved_.end(), [&](auto& s) { return s.first == name; })) {
            const char* old = std::getenv(name);
            // An unset variable is stored as nullopt, apart from one set to an empty string, so
            // that each is restored as it was.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // The fixture owns this object, so the environment comes back after TearDown, and also when an
    // assertion ended the test early.
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    // Holds each name at most once, so the order of restoring does not matter.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class UserDirsTest : public ::testing::Test {
protected:
    // Gives each test an empty home of its own and leaves XDG_CONFIG_HOME unset, so the code under
    // test does not touch the real user's folders.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tolvan-user-dirs-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        env_.set("HOME", (root_ / "home").string());
        env_.set("XDG_CONFIG_HOME", std::nullopt);
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before the caller goes on. An existing file is overwritten.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path root_;
    ScopedEnv env_;
};

TEST_F(UserDirsTest, DataFolderIsMadeUnderTheConfigurationFolder) {
    struct Case {
        const char* what;
        std::optional<std::string> xdg_config_home;
        fs::path config;
    };
    const fs::path home_config = root_ / "home" / ".config";
    // Only an absolute XDG_CONFIG_HOME counts. Unset, empty and relative values fall back to
    // .config in the home folder.
    const std::vector<Case> cases = {
        {"XDG_CONFIG_HOME absolute", (root_ / "xdg" / "nested").string(), root_ / "xdg" / "nested"},
        {"XDG_CONFIG_HOME unset", std::nullopt, home_config},
        {"XDG_CONFIG_HOME empty", std::string(), home_config},
        {"XDG_CONFIG_HOME relative", std::string("relative/config"), home_config},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three rows share this folder. Without removing it, the directory check below could pass
        // on what an earlier row had made.
        fs::remove_all(home_config);
        fs::remove_all(root_ / "xdg");
        env_.set("XDG_CONFIG_HOME", c.xdg_config_home);
        const fs::path expected = c.config / "Fendor" / "TolvanBasicInterpreter";
        // The call returns the path and also creates it with its parents, which the next line
        // confirms.
        EXPECT_EQ(base_config_dir(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
    }
}

// The second call meets a folder that exists and holds a file; it has to return the same path and
// leave the file alone.
TEST_F(UserDirsTest, ExistingDataFolderIsKeptWithItsFiles) {
    const fs::path dir = root_ / "home" / ".config" / "Fendor" / "TolvanBasicInterpreter";
    write(dir / "settings.json", "{}");
    EXPECT_EQ(base_config_dir(), dir);
    EXPECT_EQ(base_config_dir(), dir);
    EXPECT_TRUE(fs::exists(dir / "settings.json"));
}

TEST_F(UserDirsTest, DataFolderThatCannotBeMadeThrowsWithTheFolderInTheMessage) {
    // A file where a folder of the path should be: the configuration folder
    // itself, or the "Fendor" folder below it.
    write(root_ / "config-is-a-file", "");
    write(root_ / "xdg" / "Fendor", "");
    // In the first round the configuration folder itself is a file, in the second the level below
    // it, so creation fails at different depths.
    for (const fs::path& config : {root_ / "config-is-a-file", root_ / "xdg"}) {
        SCOPED_TRACE(config.string());
        env_.set("XDG_CONFIG_HOME", config.string());
        try {
            base_config_dir();
            ADD_FAILURE() << "no error";
        } catch (const UserDirsError& e) {
            // The message must name the full folder that was wanted, not just the part that stood
            // in the way. An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find((config / "Fendor" / "TolvanBasicInterpreter").string()),
                      std::string::npos)
                << e.what();
        }
    }
}

// The parser gets the text and the home folder as arguments, so no fixture, file or environment is
// needed.
TEST(UserDirsFileTest, DocumentsEntryOfUserDirsFile) {
    const fs::path home = "/home/jana";
    struct Case {
        const char* text;
        fs::path expected;  // empty: no valid entry
    };
    // The last valid entry wins, and a later invalid one does not cancel it: a relative path after
    // "$HOME/Doc" still gives the Doc folder. A value must be quoted and be absolute or start with
    // $HOME as a whole word, so "$HOMEDIR/x" is refused. A backslash is removed before a quote, a
    // dollar sign or another backslash, but "\n" stays as two characters.
    const std::vector<Case> cases = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n", "/home/jana/Dokumenty"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"", "/srv/docs"},
        {"  XDG_DOCUMENTS_DIR = \"$HOME/Doc\"  # note\n", "/home/jana/Doc"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty ěščř\"\r\n", "/home/jana/Dokumenty ěščř"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\$1 \\\\ \\n\"\n", "/home/jana/My \"Docs\" $1 \\ \\n"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/jana"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/jana"},
        {"XDG_DESKTOP_DIR=\"$HOME/Plocha\"\nXDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n",
         "/home/jana/B"},
        // No entry, or none that counts.
        {"", {}},
        {"XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n", {}},
        {"# XDG_DOCUMENTS_DIR=\"$HOME/Doc\"\n", {}},
        {"XDG_DOCUMENTS_DIR=\"Documents\"\n", {}},
        {"XDG_DOCUMENTS_DIR=\"\"\n", {}},
        {"XDG_DOCUMENTS_DIR=\"$HOMEDIR/x\"\n", {}},
        {"XDG_DOCUMENTS_DIR=$HOME/Doc\n", {}},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Doc\n", {}},
        {"XDG_DOCUMENTS_DIRS=\"$HOME/Doc\"\n", {}},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Doc\"\nXDG_DOCUMENTS_DIR=\"relative\"\n", "/home/jana/Doc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Paths compare by their elements, and "/srv/docs/" is not equal to "/srv/docs", so the
        // rows with a final slash prove that it is stripped.
        EXPECT_EQ(documents_dir_from_user_dirs(c.text, home), c.expected);
    }
}

TEST_F(UserDirsTest, DocumentsFolderComesFromUserDirsElseHome) {
    const fs::path home = root_ / "home";
    EXPECT_EQ(documents_dir(), home);  // no user-dirs.dirs

    write(home / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    EXPECT_EQ(documents_dir(), home / "Dokumenty");
    EXPECT_FALSE(fs::exists(home / "Dokumenty"));  // named, not made

    // The file is looked for in XDG_CONFIG_HOME when that is absolute.
    write(root_ / "xdg" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n");
    // The file in .config still names Dokumenty, so the answer below shows which of the two files
    // was read.
    env_.set("XDG_CONFIG_HOME", (root_ / "xdg").string());
    EXPECT_EQ(documents_dir(), fs::path("/srv/shared docs"));

    // The file that was chosen has no documents entry now. The result is the home folder, not the
    // entry in the other file under .config.
    write(root_ / "xdg" / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Hudba\"\n");
    EXPECT_EQ(documents_dir(), home);
}

TEST_F(UserDirsTest, HomeFromThePasswordDatabaseWhenHomeIsNotUsable) {
    const passwd* entry = ::getpwuid(::getuid());
    // A user id without an entry, as can happen in a container, gives no value to compare with, so
    // the test is skipped and not failed.
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
        GTEST_SKIP() << "this user has no home in the password database";
    env_.set("XDG_CONFIG_HOME", (root_ / "xdg").string());  // keeps the real configuration untouched
    // The three unusable forms of HOME: unset, empty and relative. No user-dirs.dirs exists in the
    // xdg folder, so the documents folder is the home folder itself.
    for (std::optional<std::string> home : {std::optional<std::string>(), std::optional<std::string>(""),
                                            std::optional<std::string>("relative/home")}) {
        SCOPED_TRACE(home.value_or("(unset)"));
        env_.set("HOME", home);
        EXPECT_EQ(documents_dir(), fs::path(entry->pw_dir));
    }
}

}  // namespace
}  // namespace tolvan
