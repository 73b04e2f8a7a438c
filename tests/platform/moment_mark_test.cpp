/*
 * Takes two marks through unset, set and cleared, checking age against a span and the order
 * between them.
 */
#include "platform/moment_mark.h"

#include <gtest/gtest.h>

#include <thread>

namespace tolvan {
namespace {

TEST(MomentMarkTest, NeverMarkedOrClearedIsNoMomentAndAMarkFadesAfterItsSpan) {
    using namespace std::chrono_literals;
    MomentMark mark;
    MomentMark other;
    EXPECT_FALSE(mark.within(1h));
    EXPECT_FALSE(mark.after(other));  // neither ever marked
    mark.mark();
    EXPECT_TRUE(mark.within(1h));
    EXPECT_TRUE(mark.after(other));
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(mark.within(1ms));
    other.mark();
    EXPECT_FALSE(mark.after(other));
    EXPECT_TRUE(other.after(mark));
    // Clearing equals never having been marked, so the older mark now counts as the later one.
    other.clear();
    EXPECT_FALSE(other.within(1h));
    EXPECT_TRUE(mark.after(other));
}

}  // namespace
}  // namespace tolvan
