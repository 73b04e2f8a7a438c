#pragma once
// Command keys in the order they were typed: a key that runs, saves,
// switches the mode, opens a dialog or closes the window acts only once the
// loop is done with every line typed before it, and the lines typed after
// it wait until it has acted. The GUI thread never waits for that: a
// command that must wait is kept and done later, once and in order.
#include <cstdint>
#include <deque>
#include <functional>

namespace tolvan {

class InputHandOff;
class WindowServices;

class CommandTurns {
public:
    CommandTurns(WindowServices& window, InputHandOff& hand_off);
    CommandTurns(const CommandTurns&) = delete;
    CommandTurns& operator=(const CommandTurns&) = delete;

    // GUI thread: `command` runs now when no line typed before it is still
    // waiting or running and no command before it waits; otherwise later.
    void run_in_turn(std::function<void()> command);

private:
    struct Waiting {
        std::uint64_t place;
        std::function<void()> command;
        bool lines_done;  // its turn came with the lines before it done, not by the bound
    };
    bool loop_still() const;
    void schedule_check();
    void check();
    void act(Waiting waiting);

    WindowServices& window_;
    InputHandOff& hand_off_;
    std::deque<Waiting> waiting_;
    bool check_scheduled_ = false;
    bool acting_ = false;  // a kept command's turn has been posted and not yet ended
    // The calls the loop posted for the lines up to this one have run.
    std::uint64_t posted_through_ = 0;
};

}  // namespace tolvan
