/*
 * Packs the held keys into bytes, one bit per key, through small tables of key and bit. Publishing
 * rebuilds each byte from the full sets instead of changing single bits, so a released key drops
 * out with the next publish. Reading uses only the stored values, so the sets need to live no
 * longer than the publish call.
 */
#include "input/logic/keyboard_ports.h"

#include <array>
#include <utility>

#include "window/logic/cursor_key_map.h"

namespace tolvan {
namespace {

// The toolkit's codes of the keys the ports report; the dot keys are the
// letters F D S J K L whatever the Braille table says.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kDelete = 127;

constexpr std::array<std::pair<int, std::uint8_t>, 6> kDotBits{{
    {'F', 1}, {'D', 2}, {'S', 4}, {'J', 8}, {'K', 16}, {'L', 32}}};
constexpr std::array<std::pair<int, std::uint8_t>, 3> kActionBits{{
    {kBackspace, 32}, {kDelete, 64}, {kEnter, 128}}};
constexpr std::array<std::pair<int, std::uint8_t>, 4> kArrowBits{{
    {keys::UP, 1}, {keys::DOWN, 2}, {keys::LEFT, 4}, {keys::RIGHT, 8}}};
constexpr std::uint8_t kSpaceBit = 128;
constexpr std::uint8_t kShiftBit = 64;

template <std::size_t N>
std::uint8_t bits_of(const std::set<int>& held, const std::array<std::pair<int, std::uint8_t>, N>& table) {
    // Held keys outside the table add nothing; F and J together give 1 | 8 = 9.
    std::uint8_t bits = 0;
    for (const auto& [key, bit] : table) {
        if (held.count(key)) bits |= bit;
    }
    return bits;
}

}  // namespace

void KeyboardPorts::publish(const HeldKeys& held) {
    dots_ = bits_of(held.active_braille_keys, kDotBits);
    space_ = held.space_is_down;
    action_keys_ = bits_of(held.held_action_keys, kActionBits);
    // The OR works in int, hence the cast back; Up with Shift gives 1 | 64 = 65, and the largest
    // value, 79, fits the byte.
    cursor_keys_ = static_cast<std::uint8_t>(bits_of(held.pressed_arrows, kArrowBits) |
                                             (held.shift_is_down ? kShiftBit : 0));
}

void KeyboardPorts::clear() {
    dots_ = 0;
    space_ = false;
    action_keys_ = 0;
    cursor_keys_ = 0;
}

std::int64_t KeyboardPorts::read(std::int64_t port, bool braille_active) const {
    switch (port) {
        // Dots and Space are stored apart because only the dots depend on the keyboard type at the
        // time of the read.
        case kBraillePort: return (space_ ? kSpaceBit : 0) | (braille_active ? dots_.load() : 0);
        case kActionKeyPort: return action_keys_;
        case kCursorKeyPort: return cursor_keys_;
        default: return 0;
    }
}

}  // namespace tolvan
