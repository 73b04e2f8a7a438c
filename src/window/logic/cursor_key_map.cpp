/*
 * Builds the table by counting through the non-empty sets of four arrow bits, each with the four
 * states of Shift and Space, and then adds two entries without arrows.
 */
#include "window/logic/cursor_key_map.h"

#include <array>
#include <utility>

namespace tolvan {

CursorKeyMap build_cursor_key_map() {
    constexpr std::array<std::pair<int, int>, 4> arrow_bits{{
        {keys::UP, 1}, {keys::DOWN, 2}, {keys::LEFT, 4}, {keys::RIGHT, 8}}};
    CursorKeyMap map;
    // Each arrow is one bit: 5 is Up with Left, which with Shift gives 128 + 5 + 16 = 149.
    for (int held = 1; held < 16; ++held) {
        std::set<int> arrows;
        for (const auto& [key, bit] : arrow_bits) {
            if (held & bit) arrows.insert(key);
        }
        for (const bool shift : {false, true}) {
            for (const bool space : {false, true}) {
                // All four arrows with Space alone is 175 by the same rule.
                map.emplace(CursorKeyCombo{arrows, shift, space}, 128 + held + (shift ? 16 : 0) + (space ? 32 : 0));
            }
        }
    }
    map.emplace(CursorKeyCombo{{}, false, true}, 32);
    map.emplace(CursorKeyCombo{{}, true, true}, 27);
    return map;
}

}  // namespace tolvan
