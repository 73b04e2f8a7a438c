#pragma once
// Answers the modal dialogs a test opens: while it lives, every modal
// dialog is recorded and, once it is on screen, ended with the given id (or
// left to a callback that answers it, e.g. with a real key).
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

namespace tolvan::testing {

// Gives `window` the X input focus: no window manager runs under Xvfb.
void give_x_focus(wxWindow& window);

class ModalAnswerer : public wxModalDialogHook {
public:
    // wxID_NONE: do not end the dialog; the on_shown callback answers it.
    explicit ModalAnswerer(int answer = wxID_OK);
    ~ModalAnswerer() override;

    // Runs when a dialog is on screen, before it is ended.
    void on_shown(std::function<void(wxDialog&)> fn) { on_shown_ = std::move(fn); }

    struct Seen {
        std::string title;
        std::string message;  // a message box's text; empty for other dialogs
        long style = 0;       // a message box's style
        int result = wxID_NONE;
    };
    // The dialogs shown so far, in order.
    const std::vector<Seen>& seen() const { return seen_; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void poll();

    int answer_;
    std::function<void(wxDialog&)> on_shown_;
    std::vector<Seen> seen_;
    wxDialog* current_ = nullptr;
    wxTimer timer_;
};

}  // namespace tolvan::testing
