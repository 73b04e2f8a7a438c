#pragma once
// The key gate over every window of the application (boxes included): a key
// that goes down before the user could hear the place it would land in is
// dropped whole, its key-up too, before any control sees it.
#include <cstdint>
#include <functional>
#include <set>

#include <wx/eventfilter.h>
#include <wx/modalhook.h>

#include "input/logic/key_gate.h"

class wxKeyEvent;

namespace tolvan {

// It watches the modal loops too: a place that is a box still to come
// begins to take keys only once that box's loop has begun.
class KeyGateFilter : public wxEventFilter, public wxModalDialogHook {
public:
    // `drop_heard` makes a drop heard; `display_now` asks the display's
    // clock (display_time_now), 0 when it cannot be asked: then it is
    // estimated from the keys that arrived so far. GUI thread.
    KeyGateFilter(std::function<void()> drop_heard, std::function<std::uint32_t()> display_now);
    ~KeyGateFilter() override;
    KeyGateFilter(const KeyGateFilter&) = delete;
    KeyGateFilter& operator=(const KeyGateFilter&) = delete;

    // A place begins now (KeyGate::place_begins).
    void place_begins(bool dropped, KeyGate::Box box = KeyGate::Box::none);
    // The box a place waited for began to speak (KeyGate::box_words_begin).
    void box_words_begin();
    // The box a place waited for did not come (KeyGate::box_wait_over).
    void box_wait_over();
    int FilterEvent(wxEvent& event) override;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::uint32_t key_time(const wxKeyEvent& event) const;
    // Now on the clock the keys' times follow; sets display_clock_.
    std::uint32_t gate_now();

    std::function<void()> drop_heard_;
    std::function<std::uint32_t()> display_now_;
    KeyGate gate_;
    // The place's start is known on the display's clock, which the keys'
    // own times then follow; else a key counts from when it arrives.
    bool display_clock_ = false;
    DisplayClockEstimate display_estimate_;
    std::set<int> dropped_down_;  // keys (the display's numbers) whose key-up is dropped too
};

}  // namespace tolvan
