#include "input/key_gate_filter.h"

#include <chrono>
#include <optional>
#include <utility>

#include <wx/event.h>

namespace tolvan {
namespace {

std::uint32_t steady_ms() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// The key an event belongs to, its key-up included. A letter above
// Latin-1 (š, č) has no key code, only its character: it is known by the
// display's own code for the key. A dead key or AltGr (no code, no
// character) is no key: WXK_NONE.
int gate_key(const wxKeyEvent& key) {
    if (key.GetKeyCode() != WXK_NONE) return key.GetKeyCode();
    if (key.GetUnicodeKey() != WXK_NONE) return -static_cast<int>(key.GetRawKeyCode());
    return WXK_NONE;
}

}  // namespace

KeyGateFilter::KeyGateFilter(std::function<void()> drop_heard, std::function<std::uint32_t()> display_now)
    : drop_heard_(std::move(drop_heard)), display_now_(std::move(display_now)) {
    wxEvtHandler::AddFilter(this);
    Register();
}

KeyGateFilter::~KeyGateFilter() {
    Unregister();
    wxEvtHandler::RemoveFilter(this);
}

std::uint32_t KeyGateFilter::key_time(const wxKeyEvent& event) const {
    return display_clock_ ? static_cast<std::uint32_t>(event.GetTimestamp()) : steady_ms();
}

std::uint32_t KeyGateFilter::gate_now() {
    const std::uint32_t steady_now = steady_ms();
    const std::uint32_t display_now = display_now_ ? display_now_() : 0;
    const std::optional<std::uint32_t> now =
        display_now != 0 ? std::optional<std::uint32_t>(display_now) : display_estimate_.display_time_at(steady_now);
    display_clock_ = now.has_value();
    return now.value_or(steady_now);
}

void KeyGateFilter::place_begins(bool dropped, KeyGate::Box box) {
    if (gate_.place_begins(gate_now(), dropped, box) && drop_heard_) drop_heard_();
}

void KeyGateFilter::box_words_begin() {
    if (gate_.holding()) gate_.box_words_begin(gate_now());
}

void KeyGateFilter::box_wait_over() {
    if (gate_.awaiting_box()) gate_.box_wait_over(gate_now());
}

int KeyGateFilter::Enter(wxDialog*) {
    // Keys that went down before this loop began were typed on through the
    // words before it; the box's loop is where they would land.
    if (gate_.awaiting_box()) gate_.box_opens(gate_now());
    return wxID_NONE;
}

int KeyGateFilter::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_UP) return Event_Skip;
    const auto& key = static_cast<const wxKeyEvent&>(event);
    const int code = gate_key(key);
    if (type == wxEVT_KEY_UP) return dropped_down_.erase(code) > 0 ? Event_Processed : Event_Skip;
    display_estimate_.key_arrived(static_cast<std::uint32_t>(key.GetTimestamp()), steady_ms());
    // The key's first event: dropped here, nothing of it reaches a control.
    // A modifier too: its Shift or Ctrl would cut the words not yet heard.
    if (!gate_.holding() || code == WXK_NONE) return Event_Skip;
    const KeyGate::Verdict verdict = gate_.key_down(key_time(key));
    if (verdict == KeyGate::Verdict::take) return Event_Skip;
    dropped_down_.insert(code);
    if (verdict == KeyGate::Verdict::drop_heard && drop_heard_) drop_heard_();
    return Event_Processed;
}

}  // namespace tolvan
