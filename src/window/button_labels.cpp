/*
 * Gives buttons that GTK words itself the label wxWidgets holds for them. An application-wide
 * event filter sees each top-level window's show event, walks that window's children for
 * stock-drawn buttons and rewrites them in place. A button once changed is no longer stock, so a
 * later show passes it by.
 */
#include "window/button_labels.h"

#include <vector>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>

namespace tolvan {

namespace {

// The toolkit's own conversion of "&" mnemonics to GTK's "_".
struct MnemonicText : wxControl {
    using wxControl::GTKConvertMnemonics;
};

bool drawn_as_stock(GtkWidget* widget) {
    if (!widget || !GTK_IS_BUTTON(widget)) return false;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    return gtk_button_get_use_stock(GTK_BUTTON(widget));
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void collect_stock_buttons(wxWindow& parent, std::vector<wxButton*>& found) {
    for (wxWindow* child : parent.GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button && drawn_as_stock(button->GetHandle())) {
            found.push_back(button);
        }
        // An owned dialog or frame is left out of the walk: it gets its own show event, and the
        // filter treats it then.
        if (!child->IsTopLevel()) collect_stock_buttons(*child, found);
    }
}

class OwnLabelsOnShow : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown()) {
            if (auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject())) {
                try {
                    show_own_button_labels(*window);
                } catch (...) {
                }
            }
        }
        // Event_Skip lets the show event go on to its normal handlers; the filter only looks on.
        return Event_Skip;
    }
};

}  // namespace

bool show_own_button_labels(wxWindow& window) {
    std::vector<wxButton*> buttons;
    collect_stock_buttons(window, buttons);
    for (wxButton* button : buttons) {
        GtkButton* widget = GTK_BUTTON(button->GetHandle());
        // The stock flag goes first, because GTK reads the label of a stock button as a stock id.
        // The mnemonic is then converted for the underline setting: "&Ano" becomes "_Ano", with A
        // as its access key.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_button_set_use_stock(widget, FALSE);
        G_GNUC_END_IGNORE_DEPRECATIONS
        gtk_button_set_use_underline(widget, TRUE);
        gtk_button_set_label(widget, MnemonicText::GTKConvertMnemonics(button->GetLabel()).utf8_str());
        // The cached best size belongs to the old word; unless it is dropped before Layout, the
        // sizer would keep the old width.
        button->InvalidateBestSize();
        // A longer word needs its row laid out again.
        if (wxWindow* parent = button->GetParent()) parent->Layout();
    }
    return !buttons.empty();
}

void keep_own_button_labels() {
    // Lives as long as the process: the toolkit keeps only a pointer.
    static OwnLabelsOnShow* filter = nullptr;
    if (filter) return;
    filter = new OwnLabelsOnShow();
    wxEvtHandler::AddFilter(filter);
}

}  // namespace tolvan
