// The editor commands' host over the frame.
#include <wx/event.h>

#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/my_frame.h"
#include "console/program_runs.h"
#include "console/interactive_console.h"
#include "engine/interpreter.h"
#include "editor/editor_commands.h"
#include "input/input_line.h"
#include "input/keyboard.h"

namespace tolvan {
namespace {

// Serves the editor commands with the menu's keys, the keyboard's Braille and echo functions,
// speech, the clipboard and the breakpoints, by forwarding to the frame's parts. Key echo and the
// word buffer belong to the window's one keyboard object, which dialog fields use too, so a mode
// toggled in the editor also holds there. The adapter keeps no copy of any of this.
class FrameEditorHost final : public EditorHost {
public:
    explicit FrameEditorHost(MyFrame& frame) : frame_(frame) {}

    bool handle_menu_keys(wxKeyEvent& event) override { return frame_.menu().handle_menu_keys(event); }
    bool is_braille_currently_active() const override { return frame_.keyboard().is_braille_currently_active(); }
    BrailleInputHandler* braille_handler() override { return frame_.keyboard().braille_handler(); }
    BrailleChordState chord_state() override { return frame_.keyboard().chord_state(); }
    // The argument sets this call apart from the one for dialog fields, which leaves it at its
    // default.
    void toggle_key_echo_from_editor() override { frame_.keyboard().toggle_key_echo(true); }
    void toggle_braille_keyboard() override { frame_.keyboard().toggle_braille_keyboard(); }
    std::string key_echo_mode() const override { return frame_.keyboard().key_echo_mode(); }
    void process_char_echo(const std::string& ch) override { frame_.keyboard().process_char_echo(ch); }
    void speak_character(const std::string& ch, bool is_deletion) override { frame_.keyboard().speak_character(ch, is_deletion); }
    void update_word_buffer(const std::string& ch) override { frame_.keyboard().update_word_buffer(ch); }
    void trigger_word_speak() override { frame_.keyboard().trigger_word_speak(); }
    PronunciationMapPtr pronunciation_map() const override { return frame_.pronunciation_map(); }
    // The callback is moved on, and the frame's result is returned so the caller can learn how the
    // request went.
    bool speak_with_done(const std::string& text, std::function<void()> on_done) override {
        return frame_.speak_with_done(text, std::move(on_done));
    }
    void attach_last_char_interrupted(std::shared_ptr<std::atomic<bool>> flag) override {
        // The speech worker must exist by now. The flag is shared and atomic, so it stays valid
        // for both holders and can be used across threads.
        frame_.tts_worker->attach_last_char_interrupted(std::move(flag));
    }
    TextClipboard& clipboard() override { return frame_.input_line().clipboard(); }
    void play_invalid_key_sound() override { frame_.console().play_invalid_key_sound(); }
    // The set is returned by value, in ascending order and without duplicates; later breakpoint
    // changes do not show in it. It needs an existing interpreter.
    std::set<std::int64_t> breakpoint_lines() override { return frame_.runs().interpreter()->breakpoint_list(); }

private:
    MyFrame& frame_;
};

}  // namespace

std::unique_ptr<EditorHost> make_editor_host(MyFrame& frame) { return std::make_unique<FrameEditorHost>(frame); }

}  // namespace tolvan
