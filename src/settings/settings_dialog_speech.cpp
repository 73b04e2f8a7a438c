// The settings dialog's spoken layer: every registered control speaks its
// label and value on focus and its value alone on change; the category list
// speaks its category and hands the focus into the page on Enter; Ctrl stops
// speech; the folder field takes the shared deletion keys; the voice test
// and the folder picker.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/simplebook.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

#include "window/key_helpers.h"
#include "dialogs/spoken_list.h"
#include "language/lang.h"
#include "settings/settings_dialog.h"
#include "window/wx_text.h"

namespace tolvan {
namespace {

ControlKind kind_of(wxWindow* ctrl) {
    if (dynamic_cast<wxListBox*>(ctrl)) return ControlKind::list_box;
    if (dynamic_cast<wxCheckBox*>(ctrl)) return ControlKind::check_box;
    if (dynamic_cast<wxSlider*>(ctrl)) return ControlKind::slider;
    if (dynamic_cast<wxOwnerDrawnComboBox*>(ctrl)) return ControlKind::choice;
    if (dynamic_cast<wxTextCtrl*>(ctrl)) return ControlKind::text_field;
    if (dynamic_cast<wxButton*>(ctrl)) return ControlKind::button;
    return ControlKind::other;
}

std::string choice_text(const wxOwnerDrawnComboBox& choice) {
    const int selected = choice.GetSelection();
    return selected == wxNOT_FOUND ? std::string() : choice.GetString(static_cast<unsigned>(selected)).utf8_string();
}

}  // namespace

void SettingsDialog::speak(const std::string& text) const {
    if (services_.speak && !text.empty()) services_.speak(text);
}

void SettingsDialog::register_a11y(wxWindow* ctrl, const std::string& label) {
    if (!label.empty()) a11y_labels_[ctrl] = label;
    ctrl->Bind(wxEVT_SET_FOCUS, &SettingsDialog::on_any_focus, this);
    switch (kind_of(ctrl)) {
        case ControlKind::check_box: ctrl->Bind(wxEVT_CHECKBOX, &SettingsDialog::on_any_changed, this); break;
        case ControlKind::slider: ctrl->Bind(wxEVT_SLIDER, &SettingsDialog::on_any_changed, this); break;
        case ControlKind::choice:
            ctrl->Bind(wxEVT_COMBOBOX, &SettingsDialog::on_any_changed, this);
            ctrl->Bind(wxEVT_KEY_DOWN, &SettingsDialog::on_choice_key_down, this);
            break;
        case ControlKind::text_field: ctrl->Bind(wxEVT_TEXT, &SettingsDialog::on_any_changed, this); break;
        default: break;
    }
}

std::string SettingsDialog::get_label_for(wxWindow* ctrl) const {
    if (const auto it = a11y_labels_.find(ctrl); it != a11y_labels_.end()) return it->second;
    if (dynamic_cast<wxSlider*>(ctrl)) {
        if (auto* box = dynamic_cast<wxStaticBox*>(ctrl->GetParent())) return box->GetLabelText().utf8_string();
    }
    if (dynamic_cast<wxCheckBox*>(ctrl) || dynamic_cast<wxButton*>(ctrl))
        return static_cast<wxControl*>(ctrl)->GetLabelText().utf8_string();
    return "";
}

std::string SettingsDialog::describe_control(wxWindow* ctrl, bool include_label) const {
    if (!ctrl) return "";
    const ControlKind kind = kind_of(ctrl);
    std::string value;
    switch (kind) {
        case ControlKind::list_box: value = static_cast<wxListBox*>(ctrl)->GetStringSelection().utf8_string(); break;
        case ControlKind::check_box:
            value = static_cast<wxCheckBox*>(ctrl)->GetValue() ? _("checked") : _("not checked");
            break;
        case ControlKind::slider:
            value = std::to_string(spoken_slider_value(static_cast<wxSlider*>(ctrl)->GetValue(),
                                                       ctrl == slider_pitch || ctrl == slider_rate));
            break;
        case ControlKind::choice:
            value = choice_text(*static_cast<wxOwnerDrawnComboBox*>(ctrl));
            if (ctrl == choice_printer && printers_unavailable_) value = _("The printer list is not available.");
            break;
        case ControlKind::text_field: value = static_cast<wxTextCtrl*>(ctrl)->GetValue().utf8_string(); break;
        case ControlKind::button: value = static_cast<wxControl*>(ctrl)->GetLabelText().utf8_string(); break;
        case ControlKind::other: break;
    }
    return tolvan::describe_control(kind, get_label_for(ctrl), value, include_label);
}

void SettingsDialog::on_any_focus(wxFocusEvent& event) {
    event.Skip();
    if (suppress_focus_speech_) return;
    auto* ctrl = dynamic_cast<wxWindow*>(event.GetEventObject());
    // The focus given back after the folder picker comes once or twice,
    // late, as the dialog is activated again: it has been said already.
    if (ctrl && ctrl == said_focus_) return;
    speak(describe_control(ctrl, true));
}

void SettingsDialog::on_any_changed(wxCommandEvent& event) {
    event.Skip();
    speak(describe_control(dynamic_cast<wxWindow*>(event.GetEventObject()), false));
}

void SettingsDialog::on_category_selected(wxCommandEvent& event) {
    const int selected = event.GetSelection();
    if (selected >= 0 && static_cast<std::size_t>(selected) < book->GetPageCount()) book->ChangeSelection(selected);
    category_list->SetFocus();
    announce_current_category();
}

void SettingsDialog::announce_current_category() { speak(describe_control(category_list, false)); }

void SettingsDialog::on_category_key_down(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        focus_first_control_in_current_page();
        return;
    }
    event.Skip();
}


namespace {

// Every control that takes the focus from the keyboard, depth first, in
// the shown parts of `parent` only.
void collect_focusable(wxWindow* parent, std::vector<wxWindow*>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        if (child->IsEnabled() && child->AcceptsFocusFromKeyboard()) out.push_back(child);
        else collect_focusable(child, out);
    }
}

}  // namespace

// The combo control hands Tab to its parent's navigation, which does not
// enter a static box: the sliders of the Voice page and the controls of
// the Program start box would be skipped. Tab goes through the dialog's
// controls in creation order instead.
void SettingsDialog::on_choice_key_down(wxKeyEvent& event) {
    // An empty choice (no printer, no voice yet) has nothing to move to:
    // the combo control would hand the key on and move the focus.
    const int code = event.GetKeyCode();
    auto* choice = dynamic_cast<wxOwnerDrawnComboBox*>(event.GetEventObject());
    if (choice && choice->GetCount() == 0 && !event.ControlDown() && !event.AltDown() &&
        (code == WXK_DOWN || code == WXK_UP || code == WXK_NUMPAD_DOWN || code == WXK_NUMPAD_UP)) {
        if (services_.sound_queue) play_boundary_sound(*services_.sound_queue);
        return;
    }
    if (code != WXK_TAB || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    std::vector<wxWindow*> order;
    collect_focusable(this, order);
    const auto it = std::find(order.begin(), order.end(), dynamic_cast<wxWindow*>(event.GetEventObject()));
    if (it == order.end()) {
        event.Skip();
        return;
    }
    const auto at = static_cast<std::size_t>(it - order.begin());
    const std::size_t next = event.ShiftDown() ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    order[next]->SetFocus();
}

void SettingsDialog::focus_first_control_in_current_page() {
    wxWindow* page = book->GetCurrentPage();
    if (!page) return;
    std::vector<wxWindow*> candidates;
    collect_focusable(page, candidates);
    if (candidates.empty()) return;
    wxWindow* target = candidates.front();
    // Said here, once: its focus events stay silent until the next key.
    said_focus_ = target;
    target->SetFocus();
    speak(describe_control(target, true));
}

void SettingsDialog::on_char_hook(wxKeyEvent& event) {
    said_focus_ = nullptr;
    if (event.GetKeyCode() == WXK_CONTROL) {
        if (services_.tts_interrupt_event) services_.tts_interrupt_event->set();
        if (services_.tts_queue) services_.tts_queue->put(Interrupt{});
    }
    event.Skip();
}

void SettingsDialog::on_plain_text_key_down(wxKeyEvent& event) {
    if (handle_clear_line_key(event, txt_programs_folder, [this](const std::string& text) { speak(text); })) return;
    const int code = get_mapped_key_code(event);
    if (code == WXK_BACK || code == WXK_DELETE) {
        pass_key_to_text_ctrl(event, *txt_programs_folder, code);
        return;
    }
    event.Skip();
}

void SettingsDialog::on_test_voice(wxCommandEvent&) {
    if (!services_.test_voice) return;
    VoiceSettings voice;
    voice.voice_name = selected_voice_id(choice_voices->GetSelection(), lists_.voices, lists_.voice_ids);
    voice.voice_pitch = slider_pitch->GetValue();
    voice.voice_rate = slider_rate->GetValue();
    voice.voice_volume = slider_voice_volume->GetValue();
    services_.test_voice(voice, _("This is the test of voice settings."));
}

void SettingsDialog::on_select_folder(wxCommandEvent& event) {
    if (!services_.tts_queue || !services_.tts_interrupt_event || !services_.sound_queue) return;
    const std::string title = _("Select programs folder");
    FolderPickerDialog picker(this, wx_text(title), txt_programs_folder->GetValue().utf8_string(),
                              *services_.tts_queue, *services_.tts_interrupt_event, *services_.sound_queue,
                              services_.folder_sources);
    announce_title_then(*services_.tts_queue, title, &picker, [&picker] { picker.announce_and_select_first_item(); });
    // The field's change and the focus coming back are said once, here:
    // neither the change event nor the focus events that follow speak.
    if (picker.ShowModal() == wxID_OK) {
        // At the drive level there is no folder to choose: the field keeps
        // what it held.
        if (!picker.get_path().empty()) txt_programs_folder->ChangeValue(wx_text(picker.get_path()));
        said_focus_ = txt_programs_folder;
        txt_programs_folder->SetFocus();
        txt_programs_folder->SetInsertionPointEnd();
        speak(describe_control(txt_programs_folder, true));
    } else {
        if (auto* source = dynamic_cast<wxWindow*>(event.GetEventObject())) {
            said_focus_ = source;
            source->SetFocus();
            speak(describe_control(source, true));
        }
        speak(_("Cancelled"));
    }
}

}  // namespace tolvan
