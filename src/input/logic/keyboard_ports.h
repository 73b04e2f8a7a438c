#pragma once
// The emulated machine's keyboard ports as INP reads them: $89 the Braille
// keys and Space, $8A the held Backspace, Delete and Enter, $8C the held
// arrows and Shift. The GUI thread publishes the held keys after each key
// event; the interpreter thread reads the bytes at any moment, each one
// whole, so a read sees a key's old or new state and never a torn one.
#include <atomic>
#include <cstdint>
#include <set>

namespace tolvan {

inline constexpr std::int64_t kBraillePort = 0x89;
inline constexpr std::int64_t kActionKeyPort = 0x8A;
inline constexpr std::int64_t kCursorKeyPort = 0x8C;

// The held keys, as the window's key handlers keep them (toolkit key codes;
// F6, F7, F8 and the keypad's Enter already taken as the keys they stand for).
struct HeldKeys {
    const std::set<int>& pressed_arrows;
    bool shift_is_down;
    bool space_is_down;
    const std::set<int>& held_action_keys;
    const std::set<int>& active_braille_keys;
};

class KeyboardPorts {
public:
    // GUI thread.
    void publish(const HeldKeys& held);
    void clear();
    // Any thread. The dot keys F D S J K L count only while Braille typing
    // is active; Space counts in every keyboard type. Other ports read 0.
    std::int64_t read(std::int64_t port, bool braille_active) const;

private:
    std::atomic<std::uint8_t> dots_{0};
    std::atomic<bool> space_{false};
    std::atomic<std::uint8_t> action_keys_{0};
    std::atomic<std::uint8_t> cursor_keys_{0};
};

}  // namespace tolvan
