#pragma once
// What the main menu needs of the rest of the window beyond its table.
#include <functional>

namespace tolvan {

class StartBoxes;

class MenuHost {
public:
    virtual ~MenuHost() = default;
    // Said once the menu bar has closed: the mode alone.
    virtual void speak_current_mode() = 0;
    // The menu bar's menus opened, or all closed again.
    virtual void note_menus_open(bool open) = 0;
    // Said once the spoken application menu has closed: the mode, and the
    // keyboard to its control.
    virtual void announce_current_mode() = 0;
    // The spoken menu is refused while the output is reviewed.
    virtual bool virtual_screen_active() = 0;
    virtual void play_invalid_key_sound() = 0;
    // Where the menu registers as the start-up dialog.
    virtual StartBoxes& start_boxes() = 0;
    // The spoken application menu's first words are given to the voice: a
    // place that waited for it (a run's end) begins now.
    virtual void menu_words_begin() = 0;
    // GUI thread: `command` acts once the lines typed before it are done
    // with (at once when there are none).
    virtual void run_after_typed_lines(std::function<void()> command) = 0;
};

}  // namespace tolvan
