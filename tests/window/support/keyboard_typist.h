#pragma once
// Keys pressed as a person at the keyboard presses them: each by its own
// key of the display's layout, with no modifier, from a display connection
// of its own, so they go on while the window is busy. (xdotool reaches a
// symbol through the first key that has it, a dead acute through AltGr and
// Shift on another key, where a person presses the key of its own.)
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tolvan::testing {

// The display's key numbers of the layout's unmodified `keys` (GDK key
// names); empty when one of them has no key of its own. GUI thread.
std::vector<unsigned> unmodified_keys(const std::vector<std::string>& keys);

class KeyboardTypist {
public:
    // Waits `start`, then presses and lets go of each key in turn, a key
    // every `gap` (down for half of it).
    KeyboardTypist(std::vector<unsigned> keys, std::chrono::milliseconds gap,
                   std::chrono::milliseconds start = std::chrono::milliseconds(0));
    ~KeyboardTypist();
    KeyboardTypist(const KeyboardTypist&) = delete;
    KeyboardTypist& operator=(const KeyboardTypist&) = delete;
    bool done() const { return done_; }
    bool ok() const { return ok_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> ok_{false};
    std::thread thread_;
};

}  // namespace tolvan::testing
