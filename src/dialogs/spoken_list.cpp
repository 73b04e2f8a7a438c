#include "dialogs/spoken_list.h"

#include <memory>
#include <thread>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "window/key_helpers.h"
#include "window/one_shot_timers.h"
#include "dialogs/dialog_services.h"

namespace tolvan {

namespace {

// One timer owner for the whole program: a delayed call outlives the dialog
// that scheduled it. Never destroyed, so no timer is torn down after the
// toolkit has gone.
OneShotTimers& process_timers() {
    static OneShotTimers* timers = new OneShotTimers;
    return *timers;
}

// The top-level window whose speech queue `queue` is. A window without a
// parent (the main window) wins over dialogs that only pass its queue on,
// since those may close before the delayed call is due.
wxWindow* queue_owner(const SpeechQueue& queue) {
    wxWindow* found = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->IsBeingDeleted()) continue;
        SpeechServices* services = speech_services_of(window);
        if (!services || &services->dialog_speech_queue() != &queue) continue;
        if (!window->GetParent()) return window;
        if (!found) found = window;
    }
    return found;
}

// Runs `put(queue)` after `ms`, unless the queue's owner is gone by then.
void put_later(SpeechQueue& queue, int ms, std::function<void(SpeechQueue&)> put) {
    wxWindow* owner = queue_owner(queue);
    auto guard = std::make_shared<wxWeakRef<wxWindow>>(owner);
    const bool guarded = owner != nullptr;
    SpeechQueue* target = &queue;
    process_timers().start(ms, [guard, guarded, target, put = std::move(put)] {
        if (guarded && !guard->get()) return;
        try {
            put(*target);
        } catch (...) {
        }
    });
}

}  // namespace

void play_boundary_sound(SoundQueue& sound_queue) {
    try {
        sound_queue.put(make_sound({800}, 100, 1));
    } catch (...) {
    }
}

void speak_again_after(SpeechQueue& speech_queue, std::string text, int ms) {
    if (text.empty()) return;
    // Dropped when anything was said since: the row a move selected meanwhile.
    put_later(speech_queue, ms, [text = std::move(text), mark = speech_queue.puts()](SpeechQueue& q) {
        put_unless_put_since(q, mark, SpeakPurge{text, {}});
    });
}

void interrupt_speech_soon(Event& interrupt, SpeechQueue& speech_queue) {
    interrupt.set();
    put_later(speech_queue, 10, [stop = late_ctrl_stop(speech_queue)](SpeechQueue&) { stop(); });
}

void announce_title_then(SpeechQueue& speech_queue, const std::string& title, wxWindow* dialog,
                         std::function<void()> then) {
    auto done = std::make_shared<Event>();
    speech_queue.put(SpeakBlocking{SpeechPayload(title), 56, done});
    // Made here, on the GUI thread, and only ever read or dropped there.
    auto* alive = new wxWeakRef<wxWindow>(dialog);
    std::thread([done, alive, then = std::move(then)]() mutable {
        done->wait();
        if (!wxTheApp) return;  // the toolkit is gone: the guard is left behind
        wxTheApp->CallAfter([alive, then = std::move(then)] {
            std::unique_ptr<wxWeakRef<wxWindow>> guard(alive);
            if (!guard->get() || guard->get()->IsBeingDeleted() || !then) return;
            try {
                then();
            } catch (...) {
            }
        });
    }).detach();
}

long selected_row(const wxListCtrl& list) {
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void select_row(wxListCtrl& list, long row) {
    if (row < 0 || row >= list.GetItemCount()) return;
    const long both = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
    list.SetItemState(row, both, both);
    list.EnsureVisible(row);
}

bool handle_list_end_key(wxListCtrl& list, int key_code, SoundQueue& sound_queue, SpeechQueue& speech_queue,
                         const std::function<std::string(long)>& row_text) {
    const long row = selected_row(list);
    const long last = static_cast<long>(list.GetItemCount()) - 1;
    const bool at_end = (key_code == WXK_UP && row == 0) || (key_code == WXK_DOWN && row == last);
    if (!at_end) return false;
    play_boundary_sound(sound_queue);
    if (row >= 0) speak_again_after(speech_queue, row_text(row));
    return true;
}

void handle_spoken_list_key(wxDialog& dialog, wxListCtrl& list, wxKeyEvent& event, Event& interrupt,
                            SoundQueue& sound_queue, SpeechQueue& speech_queue,
                            const std::function<std::string(long)>& row_text) {
    const int key_code = event.GetKeyCode();
    if (handle_list_end_key(list, key_code, sound_queue, speech_queue, row_text)) return;
    if (key_code == WXK_CONTROL) {
        try {
            interrupt_speech_soon(interrupt, speech_queue);
        } catch (...) {
            interrupt.set();
        }
        event.Skip();
        return;
    }
    if (key_code == WXK_ESCAPE) {
        dialog.EndModal(wxID_CANCEL);
        return;
    }
    interrupt.set();
    // An empty list has nothing to move to: passed on, an arrow would move
    // the keyboard to the neighbouring control instead.
    if (list.GetItemCount() == 0 && (is_up(key_code) || is_down(key_code) || is_left(key_code) || is_right(key_code)))
        return;
    event.Skip();
}

}  // namespace tolvan
