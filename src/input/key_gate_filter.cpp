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

// The key an event belongs to, its key-up included: the display's own
// number for the key. Every key the user pressed counts alike, whatever
// the layout makes of it: a letter above Latin-1 (š, č), a dead key (the
// acute of the Slovak ĺ and ŕ), AltGr, a key with no symbol. The key-up
// shares the number even when the layout gives its symbol otherwise.
// An event that names no key of the display (made by the toolkit itself)
// is known by its key code or character.
int gate_key(const wxKeyEvent& key) {
    if (key.GetRawKeyFlags() != 0) return static_cast<int>(key.GetRawKeyFlags());
    if (key.GetKeyCode() != WXK_NONE) return -key.GetKeyCode();
    constexpr int kCharacters = 1 << 22;  // beyond every key code
    return -(kCharacters + static_cast<int>(key.GetUnicodeKey()));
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
    // The key's first event: dropped here, nothing of it reaches a control
    // (a dead key composes nothing with the key after it). A modifier too:
    // its Shift or Ctrl would cut the words not yet heard.
    if (!gate_.holding()) return Event_Skip;
    const KeyGate::Verdict verdict = gate_.key_down(key_time(key));
    if (verdict == KeyGate::Verdict::take) return Event_Skip;
    dropped_down_.insert(code);
    if (verdict == KeyGate::Verdict::drop_heard && drop_heard_) drop_heard_();
    return Event_Processed;
}

}  // namespace tolvan
