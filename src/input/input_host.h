#pragma once
// What the keyboard and the input line need of the rest of the window: the
// review, the runs, the menu keys, the output area and the speech
// front-ends. The frame's wiring implements it.
#include <cstdint>
#include <functional>
#include <string>

#include "window/logic/language_files.h"

class wxKeyEvent;
class wxTextCtrl;
class wxWindow;

namespace tolvan {

class InputHost {
public:
    virtual ~InputHost() = default;

    // ---- the controls the frame owns (GUI thread; null before they exist)
    virtual wxTextCtrl* input_field_control() = 0;
    virtual wxWindow* editor_control() = 0;
    // Gives the keyboard to the window itself.
    virtual void focus_window_keys() = 0;

    // An INPUT or a line edit owns the input field now (any thread).
    virtual bool inline_input_active() const = 0;

    // ---- runs (any thread)
    virtual bool program_running() const = 0;
    // The interpreter's own run state, which a stop clears first.
    virtual bool interpreter_executing() const = 0;
    virtual bool paused_by_user() const = 0;
    virtual void pause_program() = 0;
    virtual void resume_program() = 0;
    // The interpreter's speech pitch.
    virtual std::int64_t speech_pitch() const = 0;
    // Byte 51257 of the memory map: the key clicks are off.
    virtual bool key_clicks_off() const = 0;

    // ---- the virtual-screen review (GUI thread)
    virtual bool review_open() const = 0;
    // A lone Up or Down waits to open the review.
    virtual bool review_opening_armed() const = 0;
    virtual void disarm_review_opening() = 0;
    virtual bool review_field_key(wxKeyEvent& event) = 0;
    virtual bool review_window_key(wxKeyEvent& event) = 0;
    virtual void review_window_key_up(wxKeyEvent& event) = 0;
    // The review must not revive an INPUT that has ended.
    virtual void forget_input_paused_for_review() = 0;

    // ---- the output area
    virtual void queue_screen_append(std::string text) = 0;
    virtual void simple_append(const std::string& text) = 0;
    virtual void display_output_line(const std::string& text, std::int64_t pitch) = 0;
    virtual void prepare_gui_for_conversational_input() = 0;

    // ---- speech beyond the window's services
    virtual PronunciationMapPtr pronunciation_map() const = 0;
    virtual bool is_in_blocking_speak() const = 0;
    virtual bool is_sound_playing() const = 0;
    // Blocking speech of `text`, then `done` (the front-end's).
    virtual void speak_nonblocking_with_done(const std::string& text, std::function<void()> done) = 0;
    // An INPUT prompt, spoken and waited for.
    virtual void speak_prompt_text(const std::string& prompt, std::int64_t pitch) = 0;
    // The sound worker rereads the key echo mode.
    virtual void settings_changed() = 0;
    // The editor's switch to word echo lets its first echo sound cut speech.
    virtual void mark_first_key_after_mode_change() = 0;

    // ---- the menu
    // GTK's own menu keys and the menu shortcuts; true: the key is taken.
    virtual bool handle_menu_keys(wxKeyEvent& event) = 0;
    virtual void update_menu_state() = 0;
};

}  // namespace tolvan
