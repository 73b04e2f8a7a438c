#pragma once
// The key gate over every window of the application (boxes included): a key
// that goes down before the user could hear the place it would land in is
// dropped whole, its key-up too, before any control sees it.
#include <cstdint>
#include <functional>
#include <set>

#include <wx/eventfilter.h>

#include "input/logic/key_gate.h"

class wxKeyEvent;

namespace tolvan {

class KeyGateFilter : public wxEventFilter {
public:
    // `drop_heard` makes a drop heard. GUI thread.
    explicit KeyGateFilter(std::function<void()> drop_heard);
    ~KeyGateFilter() override;
    KeyGateFilter(const KeyGateFilter&) = delete;
    KeyGateFilter& operator=(const KeyGateFilter&) = delete;

    // A place begins now (KeyGate::place_begins); `display_now` is the
    // display's clock (display_time_now), 0 when it cannot be asked: then
    // it is estimated from the keys that arrived so far.
    void place_begins(bool dropped, std::uint32_t display_now);
    int FilterEvent(wxEvent& event) override;

private:
    std::uint32_t key_time(const wxKeyEvent& event) const;

    std::function<void()> drop_heard_;
    KeyGate gate_;
    // The place's start is known on the display's clock, which the keys'
    // own times then follow; else a key counts from when it arrives.
    bool display_clock_ = false;
    DisplayClockEstimate display_estimate_;
    std::set<int> dropped_down_;  // raw key codes whose key-up is dropped too
};

}  // namespace tolvan
