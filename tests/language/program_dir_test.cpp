// The program folder: the executable's folder, replaced by TOLVAN_PROGRAM_DIR
// or by a test's own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "language/program_dir.h"

namespace fs = std::filesystem;

TEST(ProgramDirTest, IsTheFolderOfTheRunningExecutable) {
    if (std::getenv("TOLVAN_PROGRAM_DIR") != nullptr) GTEST_SKIP() << "TOLVAN_PROGRAM_DIR is set";
    EXPECT_EQ(fs::canonical(tolvan::program_dir()), fs::canonical(fs::path(TOLVAN_BINARY_DIR) / "tests"));
}

TEST(ProgramDirTest, TestOverrideReplacesItUntilCleared) {
    const fs::path before = tolvan::program_dir();
    tolvan::set_program_dir_for_tests("/opt/staged");
    EXPECT_EQ(tolvan::program_dir(), fs::path("/opt/staged"));
    tolvan::set_program_dir_for_tests({});
    EXPECT_EQ(tolvan::program_dir(), before);
}

// The variable is read once, when the folder is first asked for: checked in
// a fresh process that starts with it set.
TEST(ProgramDirTest, EnvironmentVariableReplacesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("TOLVAN_PROGRAM_DIR", "/srv/tolvan-stage", 1);
    EXPECT_EXIT(std::exit(tolvan::program_dir() == fs::path("/srv/tolvan-stage") ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    ::unsetenv("TOLVAN_PROGRAM_DIR");
}
