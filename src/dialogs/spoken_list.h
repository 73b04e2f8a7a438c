#pragma once
// The spoken list kit: the pieces every spoken list dialog shares.
//
//   play_boundary_sound(sounds)            the boundary sound at a list's end
//   speak_again_after(speech, text, ms)     the row spoken again a little later,
//                                          unless a speech was put meanwhile
//   interrupt_speech_soon(event, speech)    a bare Ctrl: stop now, INTERRUPT 10 ms later
//                                          unless a speech was put meanwhile
//   announce_title_then(speech, title, dialog, then)
//                                          the opener's title, then `then` on the
//                                          GUI thread unless the dialog is gone
//   selected_row(list), select_row(list, row), handle_list_end_key(...),
//   handle_spoken_list_key(...)
//
// Delayed calls are one-shot timers on the GUI thread that carry only the
// queue and the text: they may fire after the dialog has closed. They never
// reach a queue whose main window is gone: at scheduling time the top-level
// window that owns the queue is looked up and the call is dropped once that
// window has been destroyed. All functions: GUI thread only.
#include <functional>
#include <string>

#include "platform/event.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"

class wxDialog;
class wxKeyEvent;
class wxListCtrl;
class wxWindow;

namespace tolvan {

// (SOUND, ([800], 100, 1), none); a failure is ignored.
void play_boundary_sound(SoundQueue& sound_queue);

// Purge speech of `text` after `ms` milliseconds, unless a speech was put
// meanwhile (a row a move selected). Nothing is scheduled for an empty text.
void speak_again_after(SpeechQueue& speech_queue, std::string text, int ms = 150);

// Sets `interrupt` at once and puts (INTERRUPT) 10 ms later.
void interrupt_speech_soon(Event& interrupt, SpeechQueue& speech_queue);

// Puts (SPEAK_BLOCKING, title, 56, new event); a short-lived thread waits for
// the event and posts `then` to the GUI thread, where it runs only when
// `dialog` still exists. Failures inside `then` are ignored.
void announce_title_then(SpeechQueue& speech_queue, const std::string& title, wxWindow* dialog,
                         std::function<void()> then);

// The selected row of a single-selection list, -1 when none.
long selected_row(const wxListCtrl& list);

// Gives `row` the selected and focused state and scrolls it into view; on the
// generic list control this raises item-selected exactly once.
void select_row(wxListCtrl& list, long row);

// Up on the first row or Down on the last (also an empty list, where both
// are -1): the boundary sound, then `row_text(selected row)` is spoken again
// after 150 ms (nothing without a selected row). True when the key was taken
// this way and must not be passed on.
bool handle_list_end_key(wxListCtrl& list, int key_code, SoundQueue& sound_queue, SpeechQueue& speech_queue,
                         const std::function<std::string(long)>& row_text);

// The keys of a spoken list that picks a file or a folder: Up and Down at
// its ends as above; a bare Ctrl stops the speech and goes on; Escape
// cancels `dialog`; any other key stops the speech at once and goes on,
// but for an arrow in an empty list, which only stops it.
void handle_spoken_list_key(wxDialog& dialog, wxListCtrl& list, wxKeyEvent& event, Event& interrupt,
                            SoundQueue& sound_queue, SpeechQueue& speech_queue,
                            const std::function<std::string(long)>& row_text);

}  // namespace tolvan
