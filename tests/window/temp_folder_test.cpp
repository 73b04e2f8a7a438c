// A window test removes everything it made in the temporary folder, also a
// parameterised one, whose name holds a "/".
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

// What this process's window tests have in the temporary folder.
std::vector<std::string> window_test_folders() {
    const std::string prefix = "tolvan-window-" + std::to_string(::getpid()) + "-";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

class TempFolderTest : public WindowTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        WindowTest::TearDown();
        EXPECT_EQ(window_test_folders(), std::vector<std::string>{});
    }
};

TEST_P(TempFolderTest, NothingIsLeftAfterTheTest) {
    // The test's folder is one entry of the temporary folder, and the
    // window writes its files into it.
    EXPECT_EQ(temp_dir.parent_path(), std::filesystem::temp_directory_path());
    open_window();
    close_window();
    EXPECT_TRUE(std::filesystem::exists(temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json"));
}

INSTANTIATE_TEST_SUITE_P(Runs, TempFolderTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace tolvan::testing
