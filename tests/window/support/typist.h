#pragma once
// Typing from a thread of its own, through the display: the keys go on
// while the window is busy, stamped with the times they went down.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tolvan::testing {

class Typist {
public:
    // `type` types, and says whether all of it went.
    explicit Typist(std::function<bool()> type);
    ~Typist();
    Typist(const Typist&) = delete;
    Typist& operator=(const Typist&) = delete;
    bool done() const { return done_; }
    bool ok() const { return ok_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> ok_{false};
    std::thread thread_;
};

// xdotool with `args` ("key --delay 700 n n n").
std::unique_ptr<Typist> type_with_xdotool(std::string args);

// The display's key numbers of the layout's unmodified `keys` (GDK key
// names); empty when one of them has no key of its own. GUI thread.
std::vector<unsigned> unmodified_keys(const std::vector<std::string>& keys);

// Keys pressed as a person at the keyboard presses them: each by its own
// key of the layout, with no modifier (xdotool reaches a symbol through
// the first key that has it, a dead acute through AltGr and Shift on
// another key), from a display connection of its own. Waits `start`, then
// presses each key in turn, a key every `gap`, down for half of it.
std::unique_ptr<Typist> press_keys(std::vector<unsigned> keys, std::chrono::milliseconds gap,
                                   std::chrono::milliseconds start = std::chrono::milliseconds(0));

}  // namespace tolvan::testing
