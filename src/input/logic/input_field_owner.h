#pragma once
// Whose text the input field holds, and so what a prompt, an INPUT and an
// EDIT may do with it. Keys typed after the last Enter are the user's and
// stay through every prompt; the text of an INPUT that went unanswered and
// a line placed by EDIT do not. GUI thread only.

namespace tolvan {

class InputFieldOwner {
public:
    // The field was emptied: what is typed next is the user's own.
    void cleared() { text_ = Text::typed; }
    // A key typed into the field. While an INPUT asks, the keys are its
    // answer; a placed line stays one while it is corrected.
    void key_typed(bool input_asking) {
        if (text_ == Text::typed && input_asking) text_ = Text::answer;
    }
    // An INPUT begins: what was typed since the last Enter starts its
    // answer. True when the field holds a line left by EDIT, which goes.
    bool take_for_answer() {
        const bool edit_line_left = text_ == Text::edit_line;
        text_ = Text::answer;
        return edit_line_left;
    }
    // EDIT places its line. True when the field's text was typed since
    // EDIT's Enter, so that it follows the line.
    bool place_edit_line() {
        const bool typed = text_ == Text::typed;
        text_ = Text::edit_line;
        return typed;
    }
    // A prompt clears the field unless it holds only what the user typed.
    bool prompt_clears() const { return text_ != Text::typed; }

private:
    enum class Text { typed, answer, edit_line };
    Text text_ = Text::typed;
};

}  // namespace tolvan
