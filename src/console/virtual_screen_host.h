#pragma once
// What the virtual-screen review needs of the rest of the window.
#include <cstdint>
#include <string>

#include "window/logic/language_files.h"

class wxKeyEvent;

namespace tolvan {

class VirtualScreenHost {
public:
    virtual ~VirtualScreenHost() = default;

    // The screen text as the output area shows it (GUI thread).
    virtual std::string output_screen_text() const = 0;
    // A byte of the machine's memory; may throw.
    virtual std::int64_t peek(int address) const = 0;
    // Character to spoken name in the interface language.
    virtual PronunciationMapPtr pronunciation_map() const = 0;

    // An INPUT typed inline is suspended while the review is open: true
    // when one was active (it is inactive now); resumed on closing.
    virtual bool suspend_inline_input() = 0;
    virtual void resume_inline_input() = 0;
    // A running program holds before its next chunk of lines: true when one
    // was running; released on closing.
    virtual bool hold_running_program() = 0;
    virtual void release_program() = 0;

    // The controls (GUI thread).
    virtual void make_output_read_only() = 0;
    virtual void put_output_caret_at_end() = 0;
    // The input field takes the keys back when it is enabled; during a run
    // without input the window keeps them.
    virtual void focus_input_field_if_enabled() = 0;

    // The 290 Hz tone of a refused key (any thread).
    virtual void play_invalid_key_sound() = 0;
    // The menu shortcuts, taken before the review's keys; true: taken.
    virtual bool handle_menu_keys(wxKeyEvent& event) = 0;
};

}  // namespace tolvan
