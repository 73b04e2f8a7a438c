#pragma once
// Makes the main window the foreground window with the keyboard focus (after
// a restart by the installer). Best effort; never fails. GUI thread only.
#include <cstdint>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace tolvan {

void bring_to_front_safely(wxTopLevelWindow& frame);

// The display's time of now, the clock its key events carry (the X
// server's milliseconds); 0 when the display is not X.
std::uint32_t display_time_now(wxWindow& window);

// `window` takes the keyboard each time it is mapped (present, with the
// server's time of now), as a dialog must when no window manager gives it;
// without one, GDK focuses it itself.
void take_keyboard_when_shown(wxTopLevelWindow& window);

// While it lives, every modal box or dialog that ends hands the keyboard
// back to the window it was opened over: that window presents itself. No
// window manager is relied on for it; one may even leave its focus on the
// window just closed.
class KeyboardBackAfterModal : public wxModalDialogHook {
public:
    KeyboardBackAfterModal();
    ~KeyboardBackAfterModal() override;
    KeyboardBackAfterModal(const KeyboardBackAfterModal&) = delete;
    KeyboardBackAfterModal& operator=(const KeyboardBackAfterModal&) = delete;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
};

// On every show and activation of `box`, its button `id` becomes the
// default and takes the keyboard: the owner's activation would otherwise
// hand its own controls the focus and leave Enter no button. Failures are
// ignored.
void keep_button_focused(wxDialog& box, int id);

// Raises a box and asks for the user's attention to it `delay_ms` after it
// is made (runs inside the box's modal loop). The timer belongs to the
// caller and stops when this goes, before the box does, so it never touches
// a box that is gone.
class AttentionNudge {
public:
    AttentionNudge(wxTopLevelWindow& box, int delay_ms);
    ~AttentionNudge();
    AttentionNudge(const AttentionNudge&) = delete;
    AttentionNudge& operator=(const AttentionNudge&) = delete;

private:
    wxTimer timer_;
};

}  // namespace tolvan
