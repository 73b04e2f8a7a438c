#pragma once
// The cursor-key map: held arrow keys, Shift and Space to the one byte that a
// running program receives as the emulated machine's cursor-key code.
//
// The arrows are the toolkit's own key codes, so the window's set of held
// arrows (`pressed_arrows`) forms a key as it stands; a std::set compares
// without regard to the order of the presses.
#include <compare>
#include <map>
#include <set>

namespace tolvan {

// Key codes of the toolkit's arrow keys; the window checks that they are
// the toolkit's own values.
namespace keys {
inline constexpr int LEFT = 314;
inline constexpr int UP = 315;
inline constexpr int RIGHT = 316;
inline constexpr int DOWN = 317;
}  // namespace keys

struct CursorKeyCombo {
    std::set<int> arrows;
    bool shift = false;
    bool space = false;

    friend auto operator<=>(const CursorKeyCombo&, const CursorKeyCombo&) = default;
    friend bool operator==(const CursorKeyCombo&, const CursorKeyCombo&) = default;
};

// Combination to cursor-key code; a combination without an entry gives no key.
using CursorKeyMap = std::map<CursorKeyCombo, int>;

// The 62 entries: every non-empty set of arrows with or without Shift and
// Space (128 + Up 1, Down 2, Left 4, Right 8, Shift 16, Space 32), plus
// Space alone (32, the blank) and Shift with Space (27, Escape).
CursorKeyMap build_cursor_key_map();

}  // namespace tolvan
