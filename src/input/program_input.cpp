// A program's INPUT: the prompt is spoken and waited for, then shown; the
// input field takes the answer, which the hand-off brings back here. Runs
// on the thread of the INPUT statement; every control change is posted.
#include <chrono>

#include "app/my_frame.h"
#include "input/logic/input_answers.h"
#include "language/lang.h"

namespace tolvan {
namespace {

class FieldLines final : public InputLineSource {
public:
    explicit FieldLines(MyFrame& frame) : f_(frame) {}

    std::optional<std::string> request_line(const std::string& prompt) override {
        const std::string shown = FrontEnds::shown_text(prompt);
        // From here on a line ended with Enter is the answer, even while
        // the prompt is still being spoken; keys typed meanwhile are kept.
        f_.input_hand_off.begin_input();
        f_.post([&f = f_] {
            if (f.input_field_owner.take_for_answer()) f.input_field->ChangeValue(wxString());
        });
        if (!prompt.empty()) f_.front_ends->speak_prompt_text(prompt, f_.interpreter->pitch_period.load());
        if (!still_running()) return std::nullopt;
        // Shown only now that it has been spoken.
        f_.post([&f = f_, shown] {
            f.simple_append(shown);
            f.input_field->SetFocus();
        });
        std::optional<std::string> line =
            f_.input_hand_off.wait_input_line([this] { return still_running(); }, std::chrono::milliseconds(50));
        if (!line || !still_running()) return std::nullopt;
        return line;
    }

    void refuse_answer() override {
        f_.display_output(_("Please re-type"), true, f_.interpreter->pitch_period.load());
    }

private:
    bool still_running() const { return f_.interpreter->is_running_.load(); }
    MyFrame& f_;
};

// However the statement ends, the field is given back: the flag cleared,
// and during a run the field disabled so the keys reach the program again.
// After an INPUT typed as a command the field stays for the next one.
class InputFieldGuard {
public:
    explicit InputFieldGuard(MyFrame& frame) : f_(frame) {}
    ~InputFieldGuard() {
        f_.input_hand_off.end_input();
        if (!f_.interpreter_is_running.load()) return;
        f_.post([&f = f_] {
            // The review may have suspended this INPUT; it must not revive it.
            f.input_was_paused_for_vs = false;
            if (!f.interpreter_is_running.load()) return;
            f.input_field->Enable(false);
            if (!f.virtual_screen_active.load()) f.focus_window_keys();
        });
    }
    InputFieldGuard(const InputFieldGuard&) = delete;
    InputFieldGuard& operator=(const InputFieldGuard&) = delete;

private:
    MyFrame& f_;
};

}  // namespace

std::vector<std::string> MyFrame::get_user_input(const std::optional<std::string>& prompt,
                                                 const std::vector<InputVarDescriptor>& vars) {
    post([this] { input_field->Enable(true); });
    InputFieldGuard guard(*this);
    FieldLines lines(*this);
    return collect_input_answers(prompt, vars, lines);
}

}  // namespace tolvan
