// The editor commands' host over the frame, and the frame's forwards to
// the editor commands.
#include <wx/event.h>

#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/my_frame.h"
#include "editor/editor_commands.h"
#include "input/text_clipboard.h"

namespace tolvan {
namespace {

class FrameEditorHost final : public EditorHost {
public:
    explicit FrameEditorHost(MyFrame& frame) : frame_(frame) {}

    bool handle_menu_keys(wxKeyEvent& event) override { return frame_.menu().handle_menu_keys(event); }
    bool is_braille_currently_active() const override { return frame_.is_braille_currently_active(); }
    BrailleInputHandler* braille_handler() override { return frame_.braille_handler.get(); }
    BrailleChordState chord_state() override { return frame_.dialog_chord_state(); }
    void toggle_key_echo_from_editor() override { frame_.toggle_key_echo(true); }
    void toggle_braille_keyboard() override { frame_.toggle_braille_keyboard(); }
    std::string key_echo_mode() const override { return frame_.key_echo_mode; }
    void process_char_echo(const std::string& ch) override { frame_.process_char_echo(ch); }
    void speak_character(const std::string& ch, bool is_deletion) override { frame_.speak_character(ch, is_deletion); }
    void update_word_buffer(const std::string& ch) override { frame_.update_word_buffer(ch); }
    void trigger_word_speak() override { frame_.trigger_word_speak(); }
    PronunciationMapPtr pronunciation_map() const override { return frame_.pronunciation_map(); }
    bool speak_with_done(const std::string& text, std::function<void()> on_done) override {
        return frame_.speak_with_done(text, std::move(on_done));
    }
    void attach_last_char_interrupted(std::shared_ptr<std::atomic<bool>> flag) override {
        frame_.tts_worker->attach_last_char_interrupted(std::move(flag));
    }
    TextClipboard& clipboard() override {
        return frame_.text_clipboard ? *frame_.text_clipboard : system_text_clipboard();
    }
    void play_invalid_key_sound() override { frame_.play_invalid_key_sound(); }
    std::set<std::int64_t> breakpoint_lines() override { return frame_.interpreter->breakpoint_list(); }

private:
    MyFrame& frame_;
};

}  // namespace

std::unique_ptr<EditorHost> make_editor_host(MyFrame& frame) { return std::make_unique<FrameEditorHost>(frame); }

void MyFrame::on_report_position(wxCommandEvent&) { editor_commands().on_report_position(); }
void MyFrame::on_find_text(wxCommandEvent&) { editor_commands().on_find_text(); }
void MyFrame::on_find_next(wxCommandEvent&) { editor_commands().on_find_next(); }
void MyFrame::on_find_prev(wxCommandEvent&) { editor_commands().on_find_prev(); }
void MyFrame::on_goto_line(wxCommandEvent&) { editor_commands().on_goto_line(); }
void MyFrame::announce_editor_current_line() { editor_commands().announce_editor_current_line(); }

}  // namespace tolvan
