#pragma once
// The running test's name as one folder name, for the temporary folder a
// test makes: a parameterised test is named "Name/3", and its "/" would
// make a folder inside a folder, of which the test removes only the inner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tolvan::test {

inline std::string test_folder_name() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

}  // namespace tolvan::test
