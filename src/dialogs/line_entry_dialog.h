#pragma once
// The spoken dialog that takes one line from the user: a text to find
// ("text", also any unknown mode), a program line number to go to ("line")
// or a variable's new value or an array element's indices ("value"). It
// speaks its first prompt, refuses an entry with the spoken error box and
// hands back the accepted entry; it does nothing else with it.
//
// Use (GUI thread):
//   SearchTextDialog dialog(frame, frame->search_text);                 // find
//   SearchTextDialog dialog(frame, "", "line", lowest, highest);        // go to line
//   SearchTextDialog dialog(frame, value, "value", {}, {}, prompt, check);
//   if (dialog.ShowModal() == wxID_OK) use(*dialog.get_text());
// A cancelled dialog says nothing; the opener announces the cancellation.
// After a refusal's box the first prompt is said again, in mode "value"
// with what the field holds then.
// The parent may be the main window or a window that offers only speech
// (the text viewer); what it lacks is skipped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <wx/dialog.h>

#include "window/accessible_error.h"
#include "dialogs/logic/line_entry.h"

class wxTextCtrl;

namespace tolvan {

class OneShotTimers;
class SpokenField;

class SearchTextDialog : public wxDialog, public SpeakingWindow {
public:
    // `initial_text` starts in the field, wholly selected. `min_line` and
    // `max_line` (mode "line") are only spoken in the prompt, never checked.
    // `prompt` (mode "value", required there) is the title, the label and
    // the first prompt, already translated and filled in. `validator` (mode
    // "value") returns the error text for an entry, or none when it is
    // acceptable. Builds the window (not shown), clears the parent's
    // word-echo buffer and speaks the first prompt 100 ms later unless the
    // dialog is gone by then.
    explicit SearchTextDialog(wxWindow* parent, const std::string& initial_text = "", const std::string& mode = "text",
                              std::optional<std::int64_t> min_line = std::nullopt,
                              std::optional<std::int64_t> max_line = std::nullopt,
                              std::optional<std::string> prompt = std::nullopt, LineEntryValidator validator = {});
    ~SearchTextDialog() override;

    // The accepted entry, or none when OK never accepted one: in modes
    // "text" and "line" without the white space around it, in mode "value"
    // exactly as typed. In mode "line" it is digits only but may be longer
    // than any line number: read it with parse_line_number
    // (dialogs/logic/line_entry.h), which gives none past 64 bits.
    const std::optional<std::string>& get_text() const { return search_text; }

    // The accept operation (OK button, Enter, F8): ends the dialog with
    // wxID_OK, or shows the spoken error box and leaves it open with the
    // field unchanged and the first prompt said again.
    void on_ok();

    // Copied from the parent; null when it has none. Error boxes owned by
    // this dialog speak through them.
    OwnerSpeech owner_speech() const override { return {tts_queue, tts_interrupt_event}; }

    LineEntryMode mode;
    LineEntryValidator validator;
    std::optional<std::string> search_text;
    long sel_from = -1;
    long sel_to = -1;
    SpeechQueue* tts_queue = nullptr;
    Event* tts_interrupt_event = nullptr;
    wxTextCtrl* txt_search = nullptr;

private:
    void initial_announce(const std::string& text);
    // The first prompt with `field_text` as the value mode's current value.
    std::string first_prompt(const std::string& field_text) const;

    std::optional<std::int64_t> min_line_;
    std::optional<std::int64_t> max_line_;
    std::string prompt_;

    std::unique_ptr<SpokenField> field_;
    std::unique_ptr<OneShotTimers> timers_;
};

}  // namespace tolvan
