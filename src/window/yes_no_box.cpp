/*
 * Turns plain key presses in a dialog into its result, so a spoken box can be answered without
 * Alt. One function builds the Yes/No box, keeps its default button focused and binds the
 * answering key hook. The blocking question speaks first, builds such a box and binds a second
 * hook that cuts speech on a bare Ctrl. wxWidgets calls the handler bound last first, so the Ctrl
 * hook sees a key before the answering one and must pass it on with Skip.
 */
#include "window/yes_no_box.h"

#include <chrono>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menuitem.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <gtk/gtk.h>

#include "window/bring_to_front.h"
#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {

// A letter as it is typed: lower case, and an accented letter as its plain
// one ("Áno" is answered by A on a keyboard without the accent). ICU's, not
// the toolkit's, case mapping: that one follows the C library's locale,
// which lowers no accented capital in the C locale.
wxString typed_form(const wxString& letter) {
    // Indexing an empty string is invalid, so it comes back empty. Otherwise the first character
    // alone counts: "Á" becomes "a".
    if (letter.empty()) return {};
    const wxUniChar first = letter[0];
    return wxString(wxUniChar(static_cast<wxUint32>(plain_lower_letter(first.GetValue()))));
}

// The first letter of a button's label, without its mnemonic mark.
wxString label_initial(wxDialog& box, int id) {
    // A box without this button yields an empty initial, which matches no typed letter. A label
    // "&Yes" is stripped to "Yes" and gives "y".
    auto* button = dynamic_cast<wxButton*>(box.FindWindow(id));
    if (!button) return {};
    const wxString label = wxStripMenuCodes(button->GetLabel()).Strip(wxString::both);
    return label.empty() ? wxString() : typed_form(label.Left(1));
}

}  // namespace

namespace {
// Depth-first search that stops at the first match. GTK is asked about the focus inside the
// widget's own top-level window, which holds even while another window is active.
wxWindow* focus_below(wxWindow& parent) {
    for (wxWindow* child : parent.GetChildren()) {
        GtkWidget* widget = child->GetHandle();
        if (widget && gtk_widget_is_focus(widget)) return child;
        if (wxWindow* inner = focus_below(*child)) return inner;
    }
    return nullptr;
}
}  // namespace

wxWindow* focus_within(wxDialog& box) { return focus_below(box); }

void end_box_words(const Event& done, Event& stop_signal) {
    if (!done.is_set()) stop_signal.set();
}

int yes_no_letter_answer(wxDialog& box, const wxKeyEvent& event) {
    const int modifiers = event.GetModifiers();
    if (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT) return wxID_NONE;
    const wxChar ch = event.GetUnicodeKey();
    // Keys that produce no character, such as the arrows, give no answer.
    if (ch == WXK_NONE) return wxID_NONE;
    const wxString typed = typed_form(wxString(ch));
    // Yes is tested first, so a letter fitting both buttons counts as Yes. With the labels "Ano"
    // and "Ne", A and Y give Yes and N gives No.
    if (typed == "y" || typed == label_initial(box, wxID_YES)) return wxID_YES;
    if (typed == "n" || typed == label_initial(box, wxID_NO)) return wxID_NO;
    return wxID_NONE;
}

void answer_plain_keys(wxDialog& box) {
    box.Bind(wxEVT_CHAR_HOOK, [&box](wxKeyEvent& event) {
        // Looked up at the key press, so one handler serves both the Yes/No box and the box with
        // OK alone.
        const bool yes_no = box.FindWindow(wxID_YES) != nullptr;
        const int modifiers = event.GetModifiers();
        if (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT) {
            event.Skip();
            return;
        }
        const int code = event.GetKeyCode();
        if (code == WXK_ESCAPE) {
            box.EndModal(yes_no ? wxID_NO : wxID_OK);
            return;
        }
        // Returning without Skip consumes the key, so the toolkit does not handle the same Enter a
        // second time.
        if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
            auto* button = dynamic_cast<wxButton*>(focus_within(box));
            if (button) {
                box.EndModal(button->GetId());
            } else {
                box.EndModal(yes_no ? wxID_YES : wxID_OK);
            }
            return;
        }
        const int answer = yes_no ? yes_no_letter_answer(box, event) : wxID_NONE;
        if (answer != wxID_NONE) {
            box.EndModal(answer);
            return;
        }
        event.Skip();
    });
}

std::unique_ptr<wxGenericMessageDialog> make_yes_no_box(wxWindow* owner, const std::string& message,
                                                        const std::string& caption, long style) {
    auto box = std::make_unique<wxGenericMessageDialog>(owner, wxString::FromUTF8(message),
                                                        wxString::FromUTF8(caption), style | wxYES_NO);
    box->SetYesNoLabels(wxString::FromUTF8(_("Yes")), wxString::FromUTF8(_("No")));
    wxDialog* dialog = box.get();
    keep_button_focused(*dialog, (style & wxNO_DEFAULT) ? wxID_NO : wxID_YES);
    answer_plain_keys(*dialog);
    return box;
}

bool ask_yes_no_default_no(wxWindow* owner, const std::string& title, const std::string& message,
                           const std::function<void(const std::string&)>& speak,
                           const std::function<void()>& cut_speech) {
    // The hint is only spoken: the box shows its buttons.
    speak(title + ": " + message + " " + _("Press Enter for No or Y for Yes"));
    auto box = make_yes_no_box(owner, message, title, wxNO_DEFAULT | wxICON_WARNING);
    // Holding the callback by reference is enough: ShowModal blocks, and the box is destroyed
    // before this function returns.
    box->Bind(wxEVT_CHAR_HOOK, [&cut_speech](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_CONTROL) {
            // An exception must not escape into the toolkit's event loop; a failed cut leaves the
            // box open and answerable.
            try {
                cut_speech();
            } catch (...) {
            }
        }
        event.Skip();
    });
    return box->ShowModal() == wxID_YES;
}

}  // namespace tolvan
