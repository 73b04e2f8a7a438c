// The ends of a spoken list with a Close button: Up on the first row or on
// no row, Down on the last row (an empty list's "no row" too).
#include "dialogs/logic/list_ends.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

TEST(ListEndsTest, UpAtTheTopDownAtTheBottom) {
    struct Case {
        bool up;
        long selected, count;
        bool end;
    };
    const Case cases[] = {
        {true, 0, 3, true},   {true, -1, 3, true}, {true, 1, 3, false}, {false, 2, 3, true},
        {false, 1, 3, false}, {false, -1, 3, false}, {true, -1, 0, true}, {false, -1, 0, true},
        {true, 0, 1, true},   {false, 0, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list_end_reached(c.up, c.selected, c.count), c.end) << c.up << " " << c.selected << "/" << c.count;
}

}  // namespace
}  // namespace tolvan
