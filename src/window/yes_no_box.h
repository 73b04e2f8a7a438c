#pragma once
// The window's spoken boxes (the start boxes, the save dialog's overwrite
// question, the catalog's notices): answered by plain keys, and the Yes/No
// box built on them.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/ctrl_key_probe.h"
#include "platform/ctrl_monitor.h"
#include "platform/event.h"

class wxDialog;
class wxGenericMessageDialog;
class wxKeyEvent;
class wxWindow;

namespace tolvan {

// The keys a box's spoken hint names, without Alt (GTK would want Alt for a
// mnemonic): Y, N and the initials of the box's own Yes and No labels;
// Escape answers No; Enter presses the focused button. A box with OK only
// takes Enter and Escape as OK.
void answer_plain_keys(wxDialog& box);

// The answer a plain (or shifted) letter key gives in a box with Yes and No
// buttons: wxID_YES for Y or the Yes label's initial, wxID_NO for N or the
// No label's initial, else wxID_NONE.
int yes_no_letter_answer(wxDialog& box, const wxKeyEvent& event);

// A spoken Yes/No box: the generic box (the native one gives no key or show
// events), labelled with our own translated Yes and No (their initials are
// keys the spoken hints name), its default button (wxYES_DEFAULT or
// wxNO_DEFAULT in `style`) kept focused (keep_button_focused), so that
// Enter presses it, and answered by the plain keys above. `message`
// and `caption` are translated already; the caller speaks them.
std::unique_ptr<wxGenericMessageDialog> make_yes_no_box(wxWindow* owner, const std::string& message,
                                                        const std::string& caption, long style);

// The Yes/No question whose No is the default (an overwrite, letters a
// file would lose): `speak` is given "title: message" and the hint, the box
// is shown, and a bare Ctrl in it calls `cut_speech`, as it stops speech
// everywhere else. True for Yes. GUI thread.
bool ask_yes_no_default_no(wxWindow* owner, const std::string& title, const std::string& message,
                           const std::function<void(const std::string&)>& speak,
                           const std::function<void()>& cut_speech);

// The answer to a spoken box ends its words: when the box's own text
// (`done` is its completion event) is still being said, the stop signal
// cuts it, and only it, not what waits to be said after it.
void end_box_words(const Event& done, Event& stop_signal);

// The control that has the keyboard within the box, whatever other windows
// were told meanwhile (the toolkit's own focus record is shared by all of
// them); null when none.
wxWindow* focus_within(wxDialog& box);

}  // namespace tolvan
