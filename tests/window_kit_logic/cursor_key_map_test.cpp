// The cursor-key map against its published table, row by row, and against
// the rules the table follows: the bit rule, the two entries without an
// arrow, the combinations that give no key and the order of the presses.
#include "window/logic/cursor_key_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tolvan {
namespace {

std::optional<int> code_of(const CursorKeyMap& map, const std::vector<int>& pressed, bool shift, bool space) {
    const auto it = map.find(CursorKeyCombo{std::set<int>(pressed.begin(), pressed.end()), shift, space});
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::string describe(const std::vector<int>& arrows, bool shift, bool space) {
    std::string text;
    for (const int key : arrows) {
        text += key == keys::UP ? "Up " : key == keys::DOWN ? "Down " : key == keys::LEFT ? "Left " : "Right ";
    }
    return text + (shift ? "+Shift" : "") + (space ? "+Space" : "");
}

constexpr int kUp = keys::UP, kDown = keys::DOWN, kLeft = keys::LEFT, kRight = keys::RIGHT;
constexpr int NONE = -1;

// One row per set of held arrows; columns: nothing, Shift, Space, Shift and
// Space. The one open cell of the published table (all four with Space) is
// 175.
struct Row {
    std::vector<int> arrows;
    std::array<int, 4> codes;
};
const std::vector<Row> kComboTable = {
    {{kUp}, {129, 145, 161, 177}},
    {{kDown}, {130, 146, 162, 178}},
    {{kUp, kDown}, {131, 147, 163, 179}},
    {{kLeft}, {132, 148, 164, 180}},
    {{kUp, kLeft}, {133, 149, 165, 181}},
    {{kDown, kLeft}, {134, 150, 166, 182}},
    {{kUp, kDown, kLeft}, {135, 151, 167, 183}},
    {{kRight}, {136, 152, 168, 184}},
    {{kUp, kRight}, {137, 153, 169, 185}},
    {{kDown, kRight}, {138, 154, 170, 186}},
    {{kUp, kDown, kRight}, {139, 155, 171, 187}},
    {{kLeft, kRight}, {140, 156, 172, 188}},
    {{kUp, kLeft, kRight}, {141, 157, 173, 189}},
    {{kDown, kLeft, kRight}, {142, 158, 174, 190}},
    {{kUp, kDown, kLeft, kRight}, {143, 159, 175, 191}},
    {{}, {NONE, NONE, 32, 27}},
};

TEST(CursorKeyMap, EveryCellOfTheTable) {
    const CursorKeyMap map = build_cursor_key_map();
    int entries = 0;
    for (const Row& row : kComboTable) {
        for (int column = 0; column < 4; ++column) {
            const bool shift = column == 1 || column == 3;
            const bool space = column >= 2;
            const std::optional<int> expected =
                row.codes[column] == NONE ? std::nullopt : std::optional<int>(row.codes[column]);
            EXPECT_EQ(code_of(map, row.arrows, shift, space), expected) << describe(row.arrows, shift, space);
            if (expected) ++entries;
        }
    }
    EXPECT_EQ(entries, 62);
    // Nothing beyond the table.
    EXPECT_EQ(map.size(), 62u);
}

TEST(CursorKeyMap, ArrowEntriesFollowTheBitRule) {
    const CursorKeyMap map = build_cursor_key_map();
    const std::set<int> arrow_keys{kUp, kDown, kLeft, kRight};
    for (const auto& [combo, code] : map) {
        if (combo.arrows.empty()) continue;
        int expected = 0x80;
        if (combo.arrows.count(kUp)) expected |= 0x01;
        if (combo.arrows.count(kDown)) expected |= 0x02;
        if (combo.arrows.count(kLeft)) expected |= 0x04;
        if (combo.arrows.count(kRight)) expected |= 0x08;
        if (combo.shift) expected |= 0x10;
        if (combo.space) expected |= 0x20;
        EXPECT_EQ(code, expected);
        EXPECT_TRUE(std::includes(arrow_keys.begin(), arrow_keys.end(), combo.arrows.begin(), combo.arrows.end()));
        EXPECT_GE(code, 129);
        EXPECT_LE(code, 191);
    }
}

TEST(CursorKeyMap, AKeyThatIsNoArrowMakesTheSetUnknown) {
    const CursorKeyMap map = build_cursor_key_map();
    EXPECT_EQ(code_of(map, {kUp, 32}, false, false), std::nullopt);
    EXPECT_EQ(code_of(map, {kUp, kDown, kLeft, kRight, 13}, true, true), std::nullopt);
}

TEST(CursorKeyMap, TheOrderOfThePressesDoesNotMatter) {
    const CursorKeyMap map = build_cursor_key_map();
    // Each table row pressed in every order gives the row's byte.
    for (const Row& row : kComboTable) {
        std::vector<int> pressed = row.arrows;
        std::sort(pressed.begin(), pressed.end());
        do {
            EXPECT_EQ(code_of(map, pressed, false, true), row.codes[2]) << describe(pressed, false, true);
        } while (std::next_permutation(pressed.begin(), pressed.end()));
    }
}

}  // namespace
}  // namespace tolvan
