#pragma once
// What the Help menu's commands need of the rest of the window.
namespace tolvan {

class HelpHost {
public:
    virtual ~HelpHost() = default;
    // While the virtual screen is reviewed the voiced help is refused.
    virtual bool virtual_screen_active() const = 0;
    virtual void play_invalid_key_sound() = 0;
    // Each time the voiced help closes: a conversational loop that waits for
    // the start-up action goes on.
    virtual void set_startup_done() = 0;
    // Speaks the window's mode and gives the keyboard to its control.
    virtual void announce_current_mode() = 0;
};

}  // namespace tolvan
