/*
 * Checks that a mark counts as a return only within the span asked about, and that an unset mark
 * does not.
 */
#include "window/logic/return_mark.h"

#include <gtest/gtest.h>

#include <thread>

namespace tolvan {
namespace {

TEST(ReturnMarkTest, NeverMarkedIsNoReturnAndAMarkFadesAfterItsSpan) {
    using namespace std::chrono_literals;
    ReturnMark mark;
    EXPECT_FALSE(mark.within(1h));
    mark.mark();
    EXPECT_TRUE(mark.within(1h));
    // The sleep lasts at least 5 ms, so a 1 ms span has surely passed.
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(mark.within(1ms));
}

}  // namespace
}  // namespace tolvan
