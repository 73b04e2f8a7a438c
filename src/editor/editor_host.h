#pragma once
// What the editor's commands need of the other parts of the window: the
// menu's keys, the keyboard type and key echo, the clipboard, a few
// speech services and the breakpoints. The window implements it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "window/logic/language_files.h"
#include "dialogs/dialog_services.h"

class wxKeyEvent;

namespace tolvan {

class BrailleInputHandler;
class TextClipboard;

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The menu's shortcuts and GTK's own menu keys; true: the key is taken.
    virtual bool handle_menu_keys(wxKeyEvent& event) = 0;

    // ---- keyboard type and Braille chords (GUI thread)
    virtual bool is_braille_currently_active() const = 0;
    // Null when no chord decoder could be built.
    virtual BrailleInputHandler* braille_handler() = 0;
    virtual BrailleChordState chord_state() = 0;
    // Ctrl+E in the editor (purge speech, marks the switch to word echo).
    virtual void toggle_key_echo_from_editor() = 0;
    virtual void toggle_braille_keyboard() = 0;

    // ---- key echo (GUI thread)
    virtual std::string key_echo_mode() const = 0;
    virtual void process_char_echo(const std::string& ch) = 0;
    virtual void speak_character(const std::string& ch, bool is_deletion) = 0;
    virtual void update_word_buffer(const std::string& ch) = 0;
    virtual void trigger_word_speak() = 0;

    // ---- speech
    virtual PronunciationMapPtr pronunciation_map() const = 0;
    // Blocking speech; `on_done` posted once it has ended.
    virtual bool speak_with_done(const std::string& text, std::function<void()> on_done) = 0;
    // The speech worker sets `flag` when it starts any other purge speech.
    virtual void attach_last_char_interrupted(std::shared_ptr<std::atomic<bool>> flag) = 0;

    // The clipboard of the window's text fields.
    virtual TextClipboard& clipboard() = 0;
    // The 290 Hz tone of a refused key or command.
    virtual void play_invalid_key_sound() = 0;
    // The program lines that carry a breakpoint now.
    virtual std::set<std::int64_t> breakpoint_lines() = 0;
};

}  // namespace tolvan
