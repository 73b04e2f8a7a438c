/*
 * Takes one line of text and ends with wxID_OK only when check_line_entry accepts it. The
 * constructor picks up the parent's speech, lays out and hosts the field, and starts a one-shot
 * timer for the first prompt. The OK button, Enter and F8 all run on_ok, which either stores the
 * entry and ends the modal loop or refuses it and has the prompt repeated.
 */
#include "dialogs/line_entry_dialog.h"

#include <wx/textctrl.h>

#include "window/one_shot_timers.h"
#include "dialogs/dialog_services.h"
#include "dialogs/field_dialog.h"
#include "dialogs/spoken_field.h"
#include "language/lang.h"

namespace tolvan {

namespace {
constexpr int kFirstPromptMs = 100;
}  // namespace

SearchTextDialog::SearchTextDialog(wxWindow* parent, const std::string& initial_text, const std::string& mode_name,
                                   std::optional<std::int64_t> min_line, std::optional<std::int64_t> max_line,
                                   std::optional<std::string> prompt, LineEntryValidator check)
    : wxDialog(parent, wxID_ANY,
               wxString::FromUTF8(line_entry_title(line_entry_mode(mode_name), prompt.value_or(std::string()))),
               wxDefaultPosition, wxSize(400, 150)),
      mode(line_entry_mode(mode_name)),
      validator(std::move(check)),
      min_line_(min_line),
      max_line_(max_line),
      prompt_(prompt.value_or(std::string())),
      timers_(std::make_unique<OneShotTimers>()) {
    if (SpeechServices* speech = speech_services_of(parent)) {
        tts_queue = &speech->dialog_speech_queue();
        tts_interrupt_event = &speech->dialog_interrupt_event();
    }
    // Enter is taken by the field itself: GTK's default button answers a
    // key only after showing itself pressed for a quarter of a second.
    txt_search = lay_out_field_dialog(*this, line_entry_label(mode, prompt_), wxString::FromUTF8(initial_text),
                                      wxTE_PROCESS_TAB | wxTE_PROCESS_ENTER);
    txt_search->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { on_ok(); });
    // In wx, -1 for both ends selects the whole text, so typing replaces the initial entry.
    if (!initial_text.empty()) txt_search->SetSelection(-1, -1);
    field_ = host_spoken_field(txt_search, sel_from, sel_to, FieldShiftRule::insertion_point, [this] { on_ok(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_ok(); }, wxID_OK);
    txt_search->SetFocus();

    clear_word_buffer_of(parent);
    // The prompt is built now and captured by value, so keys typed before the timer fires do not
    // change it.
    timers_->start(kFirstPromptMs, [this, text = first_prompt(initial_text)] { initial_announce(text); });
}

// Defined here, where `SpokenField` and `OneShotTimers` are complete types, as their unique_ptr
// members need to delete them.
SearchTextDialog::~SearchTextDialog() = default;

std::string SearchTextDialog::first_prompt(const std::string& field_text) const {
    return line_entry_first_prompt(mode, field_text, min_line_, max_line_, prompt_);
}

void SearchTextDialog::initial_announce(const std::string& text) {
    if (dialog_gone(*this)) return;
    if (SpeechServices* speech = speech_services_of(GetParent())) speech->speak(text);
}

void SearchTextDialog::on_ok() {
    const LineEntryCheck check = check_line_entry(mode, txt_search->GetValue().utf8_string(), validator);
    if (!check.accepted) {
        refuse_field_entry(*this, *txt_search, owner_speech(), check.error,
                           first_prompt(txt_search->GetValue().utf8_string()));
        return;
    }
    // Stored before EndModal(), so the opener finds it once ShowModal() returns.
    search_text = check.accepted;
    EndModal(wxID_OK);
}

}  // namespace tolvan
