// The keyboard's and the input line's host over the frame: each call
// forwarded to the part of the window that owns it.
#include <wx/textctrl.h>

#include "app/frame_hosts.h"
#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/my_frame.h"
#include "language/memory_map.h"
#include "console/interactive_console.h"
#include "console/output_area.h"
#include "console/program_runs.h"
#include "console/virtual_screen.h"
#include "input/input_host.h"
#include "input/input_line.h"

namespace tolvan {
namespace {

// The address key_clicks_off() peeks; any value above zero there turns the clicks off.
constexpr int kKeyClickOffByte = 51257;

// Holds no state but the frame reference, so the frame must outlive it. Each call asks the frame
// for the part afresh instead of keeping a pointer, so the adapter can be made before the parts
// exist, provided that no call comes before they do.
class FrameInputHost final : public InputHost {
public:
    explicit FrameInputHost(MyFrame& frame) : f_(frame) {}

    wxTextCtrl* input_field_control() override { return f_.input_field; }
    wxWindow* editor_control() override { return f_.editor; }
    void focus_window_keys() override { f_.focus_window_keys(); }

    bool inline_input_active() const override { return f_.input_line().inline_input_active().load(); }

    // Running, executing and paused are three separate flags, the second one the interpreter's
    // own. Each is read with its own atomic load, so two calls in a row are not one consistent
    // snapshot.
    bool program_running() const override { return f_.runs().interpreter_is_running().load(); }
    bool interpreter_executing() const override { return f_.runs().interpreter()->is_running_.load(); }
    bool paused_by_user() const override { return f_.runs().program_is_paused_by_user().load(); }
    void pause_program() override { f_.runs().on_pause_program(); }
    void resume_program() override { f_.runs().on_resume_program(); }
    std::int64_t speech_pitch() const override {
        TolvanInterpreter* interpreter = f_.runs().interpreter();
        // With no interpreter yet there is no pitch to read, and 56 is used instead.
        return interpreter ? interpreter->pitch_period.load() : 56;
    }
    bool key_clicks_off() const override {
        try {
            MemoryMap* memory = f_.runs().memory_map();
            // No memory map gives false, as does a byte of 0; a byte of 1 gives true.
            return memory && memory->peek(kKeyClickOffByte) > 0;
        } catch (const std::exception&) {
            // A peek that throws counts as clicks on, and the exception does not escape into the
            // key handling that asked.
            return false;
        }
    }

    // An open review and one that is only armed are different states: disarm_review_opening() ends
    // the pending opening, not an active review.
    bool review_open() const override { return f_.virtual_screen().active(); }
    bool review_opening_armed() const override { return f_.virtual_screen().opening_pending(); }
    void disarm_review_opening() override { f_.virtual_screen().disarm_opening(); }
    bool review_field_key(wxKeyEvent& event) override { return f_.virtual_screen().virtual_screen_field_key(event); }
    bool review_window_key(wxKeyEvent& event) override { return f_.virtual_screen().virtual_screen_window_key(event); }
    void review_window_key_up(wxKeyEvent& event) override { f_.virtual_screen().virtual_screen_window_key_up(event); }
    void forget_input_paused_for_review() override { f_.virtual_screen().forget_paused_input(); }

    void queue_screen_append(std::string text) override { f_.output_area().queue_screen_append(std::move(text)); }
    void simple_append(const std::string& text) override { f_.output_area().simple_append(text); }
    void display_output_line(const std::string& text, std::int64_t pitch) override {
        f_.output_area().display_output(text, true, pitch);
    }
    void prepare_gui_for_conversational_input() override { f_.console().prepare_gui_for_conversational_input(); }

    PronunciationMapPtr pronunciation_map() const override { return f_.pronunciation_map(); }
    // A missing speech worker, like a missing sound manager below, reads as silence, so these two
    // can be asked at any stage of startup or closing.
    bool is_in_blocking_speak() const override { return f_.tts_worker && f_.tts_worker->is_in_blocking_speak(); }
    bool is_sound_playing() const override { return f_.sound_manager && f_.sound_manager->is_sound_playing(); }
    void speak_nonblocking_with_done(const std::string& text, std::function<void()> done) override {
        // The callback is moved on, so from here the front-ends alone hold it.
        f_.front_ends->speak_nonblocking_with_done(text, std::move(done));
    }
    void speak_prompt_text(const std::string& prompt, std::int64_t pitch) override {
        f_.front_ends->speak_prompt_text(prompt, pitch);
    }
    void settings_changed() override {
        // Without hosts the change is passed to nobody and is not remembered for later.
        if (f_.hosts) f_.hosts->settings_changed();
    }
    // This only raises the flag, and nothing in this adapter lowers it.
    void mark_first_key_after_mode_change() override { f_.first_key_after_mode_change->store(true); }

    bool handle_menu_keys(wxKeyEvent& event) override { return f_.menu().handle_menu_keys(event); }
    void update_menu_state() override { f_.menu().update_menu_state(); }

private:
    MyFrame& f_;
};

}  // namespace

std::unique_ptr<InputHost> make_input_host(MyFrame& frame) { return std::make_unique<FrameInputHost>(frame); }

}  // namespace tolvan
