// A program's INPUT: the prompt is spoken and waited for, then shown; the
// input field takes the answer, which the hand-off brings back here. Runs
// on the thread of the INPUT statement; every control change is posted.
#include <chrono>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "input/input_host.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "input/logic/input_answers.h"
#include "input/logic/key_buffer.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "speech/front_ends.h"

namespace tolvan {

class InputLine::FieldLines final : public InputLineSource {
public:
    explicit FieldLines(InputLine& line) : l_(line) {}

    std::optional<std::string> request_line(const std::string& prompt) override {
        const std::string shown = FrontEnds::shown_text(prompt);
        // From here on a line ended with Enter is the answer, even while
        // the prompt is still being spoken; keys typed meanwhile are kept.
        l_.hand_off_.begin_input();
        l_.window_.post([&l = l_] {
            if (l.owner_.take_for_answer()) l.host_.input_field_control()->ChangeValue(wxString());
        });
        if (!prompt.empty()) l_.host_.speak_prompt_text(prompt, l_.host_.speech_pitch());
        if (!still_running()) return std::nullopt;
        // Shown only now that it has been spoken.
        l_.window_.post([&l = l_, shown] {
            l.host_.simple_append(shown);
            l.host_.input_field_control()->SetFocus();
            l.take_keys_for_answer();
        });
        std::optional<std::string> line =
            l_.hand_off_.wait_input_line([this] { return still_running(); }, std::chrono::milliseconds(50));
        if (!line || !still_running()) return std::nullopt;
        return line;
    }

    void refuse_answer() override { l_.host_.display_output_line(_("Please re-type"), l_.host_.speech_pitch()); }

private:
    bool still_running() const { return l_.host_.interpreter_executing(); }
    InputLine& l_;
};

// However the statement ends, the field is given back: the flag cleared,
// and during a run the field disabled so the keys reach the program again.
// After an INPUT typed as a command the field stays for the next one.
class InputLine::FieldGuard {
public:
    explicit FieldGuard(InputLine& line) : l_(line) {}
    ~FieldGuard() {
        l_.hand_off_.end_input();
        if (!l_.host_.program_running()) return;
        l_.window_.post([&l = l_] {
            // The review may have suspended this INPUT; it must not revive it.
            l.host_.forget_input_paused_for_review();
            if (!l.host_.program_running()) return;
            l.host_.input_field_control()->Enable(false);
            if (!l.host_.review_open()) l.host_.focus_window_keys();
        });
    }
    FieldGuard(const FieldGuard&) = delete;
    FieldGuard& operator=(const FieldGuard&) = delete;

private:
    InputLine& l_;
};

void InputLine::take_keys_for_answer() {
    // A run stopped meanwhile leaves the keys to its end; an INPUT typed as
    // a command had the field all along.
    if (!inline_input_active_ || line_edit_mode_ || !host_.program_running()) return;
    const KeysTypedAhead keys = keys_typed_ahead(keyboard_.take_unread_keys());
    // Now the answer's, never a later KEY$'s.
    keyboard_.clear_key_buffer();
    for (const std::string& line : keys.lines) lines_typed_ahead_.emplace_back(strip_space(line));
    if (!keys.rest.empty()) {
        wxTextCtrl* input_field = host_.input_field_control();
        input_field->ChangeValue(input_field->GetValue() + wxString::FromUTF8(keys.rest));
        input_field->SetInsertionPointEnd();
        owner_.key_typed(true);
    }
    if (lines_typed_ahead_.empty()) return;
    const std::string answer = lines_typed_ahead_.front();
    lines_typed_ahead_.erase(lines_typed_ahead_.begin());
    hand_off_typed_line(answer, nullptr);
}

std::vector<std::string> InputLine::get_user_input(const std::optional<std::string>& prompt,
                                                   const std::vector<InputVarDescriptor>& vars) {
    // Keys the program never read stay: they begin the answer.
    window_.post([this] { host_.input_field_control()->Enable(true); });
    FieldGuard guard(*this);
    FieldLines lines(*this);
    return collect_input_answers(prompt, vars, lines);
}

}  // namespace tolvan
