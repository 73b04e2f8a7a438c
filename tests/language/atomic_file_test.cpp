#include "language/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tolvan-atomic-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

    fs::path dir_;
};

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

}  // namespace
}  // namespace tolvan
