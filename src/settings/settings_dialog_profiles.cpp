// The profile page: a profile sets its group of controls in one step,
// silently, and the confirmation is spoken and shown for 3 s.
#include <gtk/gtk.h>
#include <wx/infobar.h>
#include <wx/listbox.h>

#include "window/one_shot_timers.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "settings/logic/settings_profiles.h"
#include "settings/settings_dialog.h"

namespace tolvan {

namespace {

constexpr int kToastMs = 3000;

void no_tab_stop(GtkWidget* widget, gpointer) {
    if (GTK_IS_BUTTON(widget)) gtk_widget_set_can_focus(widget, FALSE);
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), no_tab_stop, nullptr);
}

}  // namespace

void SettingsDialog::on_profiles_selection_changed(wxCommandEvent& event) {
    event.Skip();
    speak(list_profiles->GetStringSelection().utf8_string());
}

void SettingsDialog::on_activate_profile(wxCommandEvent&) {
    const int selected = list_profiles->GetSelection();
    if (selected < 0 || static_cast<std::size_t>(selected) >= PROFILE_KEYS.size()) return;
    const auto index = static_cast<std::size_t>(selected);
    SettingsForm form = read_form();
    apply_profile(form, PROFILE_KEYS[index]);
    show_form(form);
    show_toast(format_message(_("%s set."), std::vector<MessageArg>{_(PROFILE_LABELS[index])}));
}

// Every message has a timer of its own, none is cancelled: an earlier
// timer may hide a later message early.
void SettingsDialog::show_toast(const std::string& text) {
    speak(text);
    info_bar->ShowMessage(wxString::FromUTF8(text.c_str()), wxICON_INFORMATION);
    // GTK's own Close button would be a silent Tab stop in the toolkit's
    // words; the message goes by itself, and the mouse still closes it.
    if (GtkWidget* bar = info_bar->GetHandle()) no_tab_stop(bar, nullptr);
    toast_timers_->start(kToastMs, [this] { dismiss_info_bar(); });
}

void SettingsDialog::dismiss_info_bar() {
    if (info_bar->IsShown()) info_bar->Dismiss();
}

}  // namespace tolvan
