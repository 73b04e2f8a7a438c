#include "language/atomic_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/test_folder_name.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tolvan-atomic-" + std::to_string(::getpid()) + "-" +
                                            tolvan::test::test_folder_name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t files_in_dir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    std::set<std::string> names_in_dir() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }
    static void touch(const fs::path& p) { std::ofstream(p) << "partial"; }

    fs::path dir_;
};

// The pid of a process that has ended and been reaped.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(AtomicFileTest, CreatesAndReplacesWithExactBytes) {
    const fs::path target = dir_ / "settings.json";
    const std::string first("a\0b\r\n", 5);
    write_file_atomically(target, first);
    EXPECT_EQ(read(target), first);
    write_file_atomically(target, "second");
    EXPECT_EQ(read(target), "second");
    write_file_atomically(target, "");
    EXPECT_EQ(read(target), "");
    EXPECT_EQ(files_in_dir(), 1u) << "no temporary file is left behind";
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheOldFile) {
    const fs::path target = dir_ / "prog.bas";
    write_file_atomically(target, "x");
    ::chmod(target.c_str(), 0640);
    write_file_atomically(target, "y");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, ALinkIsFollowedAndKept) {
    const fs::path real = dir_ / "real.dat";
    const fs::path link = dir_ / "link.dat";
    write_file_atomically(real, "old");
    fs::create_symlink("real.dat", link);
    write_file_atomically(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new");
}

// Without following, the link itself is replaced, whether it leads to a
// file (left as it was) or nowhere (nothing is created there).
TEST_F(AtomicFileTest, ALinkCanBeReplacedInsteadOfFollowed) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    write_file_atomically(elsewhere / "real.dat", "old");
    ::chmod((elsewhere / "real.dat").c_str(), 0700);  // new files never get execute bits
    fs::create_symlink(elsewhere / "real.dat", dir_ / "to_file.dat");
    fs::create_symlink(elsewhere / "missing.dat", dir_ / "dangling.dat");
    for (const char* name : {"to_file.dat", "dangling.dat"}) {
        write_file_atomically(dir_ / name, name, LinkAtTarget::replace);
        EXPECT_FALSE(fs::is_symlink(dir_ / name)) << name;
        EXPECT_EQ(read(dir_ / name), name);
    }
    EXPECT_EQ(read(elsewhere / "real.dat"), "old");
    EXPECT_FALSE(fs::exists(elsewhere / "missing.dat"));
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "to_file.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0100, 0u) << "the mode of the file the link named is not taken over";
}

TEST_F(AtomicFileTest, AFolderThatCannotHoldTheFileThrowsWithTheReason) {
    const fs::path blocker = dir_ / "plain";
    write_file_atomically(blocker, "keep");
    try {
        write_file_atomically(blocker / "ram.dat", "data");
        FAIL() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::not_a_directory);
        EXPECT_NE(std::string(e.what()).find((blocker / "ram.dat").string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(read(blocker), "keep");
}

// A write that fails halfway (here: the file size limit) leaves the old
// file whole and removes the temporary file.
TEST_F(AtomicFileTest, FailedWriteLeavesTheOldFileIntact) {
    const fs::path target = dir_ / "ram.dat";
    write_file_atomically(target, "old contents");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            write_file_atomically(target, std::string(1000, 'x'));
        } catch (const std::system_error& e) {
            ::_exit(e.code() == std::errc::file_too_large ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error reported, 2: another error";
    EXPECT_EQ(read(target), "old contents");
    EXPECT_EQ(files_in_dir(), 1u);
}

// The user a test run as root acts as, so that a file's mode holds.
constexpr uid_t kNobody = 65534;

// Writes "new" to each of `names` (relative to `folder`) in a child that
// runs as an ordinary user (nobody, when the tests run as root): the error
// number of each write, 0 for one that succeeded.
std::vector<int> write_as_ordinary_user(const fs::path& folder, const std::vector<std::string>& names) {
    if (::geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            EXPECT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
        EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    }
    int results[2];
    if (::pipe(results) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(results[0]);
        // Inside the folder first: the folders above it may be closed to nobody.
        if (::chdir(folder.c_str()) != 0) ::_exit(3);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(4);
        for (const std::string& name : names) {
            int error = 0;
            try {
                write_file_atomically(name, "new");
            } catch (const std::system_error& e) {
                error = e.code().value();
            } catch (...) {
                error = -1;
            }
            if (::write(results[1], &error, sizeof error) != static_cast<ssize_t>(sizeof error)) ::_exit(5);
        }
        ::_exit(0);
    }
    ::close(results[1]);
    std::vector<int> errors;
    int error = 0;
    while (child > 0 && ::read(results[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error))
        errors.push_back(error);
    ::close(results[0]);
    int status = -1;
    if (child > 0) ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "3: no way into the folder, 4: could not become nobody, 5: the pipe failed";
    return errors;
}

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// An ordinary user's save: a file they may not write, directly or through
// a link, is refused with the reason and kept; one they may write is
// replaced and keeps its mode, while a hard link to it keeps the old bytes.
TEST_F(AtomicFileTest, AFileTheUserMayNotWriteIsKeptAndOneTheyMayKeepsItsMode) {
    struct Case {
        std::string name;
        std::string written;  // the file the name leads to
        mode_t mode;
        int error;
    };
    const std::vector<Case> cases = {
        {"prot.txt", "prot.txt", 0444, EACCES},
        {"to-prot.txt", "prot.txt", 0444, EACCES},
        {"own.bas", "own.bas", 0640, 0},
    };
    for (const char* name : {"prot.txt", "own.bas"}) {
        std::ofstream(dir_ / name) << "old";
    }
    ::chmod((dir_ / "prot.txt").c_str(), 0444);
    ::chmod((dir_ / "own.bas").c_str(), 0640);
    fs::create_symlink("prot.txt", dir_ / "to-prot.txt");
    fs::create_hard_link(dir_ / "own.bas", dir_ / "own-too.bas");

    std::vector<std::string> names;
    for (const Case& c : cases) names.push_back(c.name);
    const std::vector<int> errors = write_as_ordinary_user(dir_, names);
    ASSERT_EQ(errors.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errors[i], c.error) << std::strerror(errors[i]);
        EXPECT_EQ(read(dir_ / c.written), c.error ? "old" : "new");
        EXPECT_EQ(mode_of(dir_ / c.written), c.mode);
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "to-prot.txt"));
    EXPECT_EQ(read(dir_ / "own-too.bas"), "old") << "a hard link is not written through";
    EXPECT_EQ(names_in_dir(), (std::set<std::string>{"prot.txt", "to-prot.txt", "own.bas", "own-too.bas"}))
        << "no temporary is left";
}

TEST(TemporaryFileNameTest, OnlyOurPatternNamesAnOwner) {
    struct Case {
        const char* name;
        int pid;
    };
    for (const Case& c : {Case{".ram.dat.tmp4242-0-0", 4242}, Case{".a.tmp.tmp7-12-99", 7},
                          Case{"..hidden.tmp3-1-2", 3}, Case{"ram.dat.tmp4242-0-0", 0}, Case{".ram.dat.tmp4242-0", 0},
                          Case{".ram.dat.tmp-0-0", 0}, Case{".ram.dat.tmp04242-0-0", 0}, Case{".tmp4242-0-0", 0},
                          Case{".ram.dat.tmp99999999999-0-0", 0}, Case{".ram.dat.tmp42x-0-0", 0},
                          Case{".ram.dat.tmp42-0-0~", 0}, Case{"notes.tmp", 0}}) {
        EXPECT_EQ(temporary_file_owner(c.name), c.pid) << c.name;
    }
}

// Only our own temporaries of processes that no longer run are removed; the
// temporaries of live processes, files of other names, links, folders and
// anything below the folder stay.
TEST_F(AtomicFileTest, StaleTemporariesOfEndedProcessesAreRemoved) {
    const std::string dead = std::to_string(ended_process());
    const std::string me = std::to_string(::getpid());
    const fs::path outside = dir_.string() + "-outside";
    touch(outside);
    const std::vector<std::string> files{".ram.dat.tmp" + dead + "-0-0", ".prog.bas.tmp" + dead + "-3-1",
                                         ".ram.dat.tmp" + me + "-0-0",    "ram.dat.tmp" + dead + "-0-0",
                                         ".ram.dat.tmp" + dead + "-0",    "prog.bas",
                                         "notes.tmp"};
    for (const std::string& name : files) touch(dir_ / name);
    fs::create_directory(dir_ / (".folder.tmp" + dead + "-0-0"));
    fs::create_symlink(outside, dir_ / (".link.tmp" + dead + "-0-0"));
    fs::create_directory(dir_ / "sub");
    touch(dir_ / "sub" / (".ram.dat.tmp" + dead + "-0-0"));

    EXPECT_EQ(remove_stale_temporaries(dir_), 2u);
    const std::set<std::string> expected{".ram.dat.tmp" + me + "-0-0", "ram.dat.tmp" + dead + "-0-0",
                                         ".ram.dat.tmp" + dead + "-0", "prog.bas", "notes.tmp",
                                         ".folder.tmp" + dead + "-0-0", ".link.tmp" + dead + "-0-0", "sub"};
    EXPECT_EQ(names_in_dir(), expected);
    EXPECT_TRUE(fs::exists(dir_ / "sub" / (".ram.dat.tmp" + dead + "-0-0")));
    EXPECT_TRUE(fs::exists(outside));
    fs::remove(outside);
    EXPECT_EQ(remove_stale_temporaries(dir_ / "missing"), 0u);
}

// A writer of `target` killed halfway through (by the file size limit).
void kill_a_writer_halfway(const fs::path& target) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            write_file_atomically(target, std::string(100000, 'x'));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

// A process killed in the middle of a save leaves its temporary file; the
// next save into that folder removes it.
TEST_F(AtomicFileTest, TheNextSaveRemovesTheTemporaryOfAKilledWriter) {
    const fs::path target = dir_ / "ram.dat";
    write_file_atomically(target, "old contents");
    kill_a_writer_halfway(target);
    ASSERT_EQ(files_in_dir(), 2u) << "the killed writer left its temporary file";

    touch(dir_ / (".ram.dat.tmp" + std::to_string(::getpid()) + "-0-0"));  // a live writer's
    write_file_atomically(target, "new contents");
    EXPECT_EQ(read(target), "new contents");
    EXPECT_EQ(names_in_dir(), (std::set<std::string>{"ram.dat", ".ram.dat.tmp" + std::to_string(::getpid()) + "-0-0"}));
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Any name the file system takes for the target can be written, also the
// longest one (255 bytes), in ASCII and in two-byte letters, following a
// link or replacing it; no temporary is left.
TEST_F(AtomicFileTest, NamesOfTheLongestLengthAreWritten) {
    struct Case {
        const char* what;
        std::string name;
        LinkAtTarget link;
    };
    const std::vector<Case> cases = {
        {"ASCII program", repeated("a", 251) + ".bas", LinkAtTarget::follow},
        {"Czech text", repeated("ř", 125) + "a.txt", LinkAtTarget::follow},
        {"Czech, link replaced", repeated("č", 124) + "abc.bas", LinkAtTarget::replace},
        {"one character", "x", LinkAtTarget::follow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.name.size(), 255u);
        if (c.name.size() > 1) {
            EXPECT_EQ(c.name.size(), 255u);
        }
        const fs::path target = dir_ / c.name;
        write_file_atomically(target, "first", c.link);
        write_file_atomically(target, "second", c.link);
        EXPECT_EQ(read(target), "second");
        EXPECT_EQ(names_in_dir(), std::set<std::string>{c.name});
        fs::remove(target);
    }
}

// The leftover of a killed writer of a long name carries only the start of
// that name, cut between whole letters, and the next save removes it; so
// does a leftover named in the old way, after the whole target name.
TEST_F(AtomicFileTest, LeftoversOfLongNamesAreCutBetweenLettersAndRemoved) {
    const std::string name = repeated("ž", 125) + "a.bas";
    const fs::path target = dir_ / name;
    write_file_atomically(target, "old contents");
    kill_a_writer_halfway(target);
    std::set<std::string> names = names_in_dir();
    ASSERT_EQ(names.size(), 2u) << "the killed writer left its temporary file";
    names.erase(name);
    const std::string leftover = *names.begin();
    EXPECT_EQ(leftover.rfind("." + repeated("ž", 16) + ".tmp", 0), 0u) << leftover;
    EXPECT_GT(temporary_file_owner(leftover), 0);

    const std::string dead = std::to_string(ended_process());
    const std::string old_style = ".prog.bas.tmp" + dead + "-0-0";
    touch(dir_ / old_style);
    ASSERT_EQ(temporary_file_owner(old_style), std::stoi(dead));
    write_file_atomically(target, "new contents");
    EXPECT_EQ(read(target), "new contents");
    EXPECT_EQ(names_in_dir(), std::set<std::string>{name});
}

}  // namespace
}  // namespace tolvan
