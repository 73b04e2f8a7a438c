#pragma once
// Arrow keys and Space held together during a run become one cursor-key
// code for the program. Each press schedules an evaluation a few
// hundredths of a second later, which looks at everything held at that
// moment; a combination that stays held, or repeats by auto-repeat, gives
// its code once.
//
// The machine only decides: the window feeds it presses, releases and the
// timer's evaluations, and does the scheduling, the click and the store.
// It works on the window's own held-key fields, which the deferred review
// opening and the keyboard ports read too.
#include <optional>
#include <set>

#include "window/logic/cursor_key_map.h"

namespace tolvan {

namespace keys {
inline constexpr int SPACE = 32;
}  // namespace keys

// The combination whose code was stored last.
struct ComboSignature {
    CursorKeyCombo keys;
    int code = 0;
    friend bool operator==(const ComboSignature&, const ComboSignature&) = default;
};

// What a key-down does: taken, with an evaluation due after `delay_ms`, or
// passed on to the window's last steps.
struct ComboPress {
    bool consumed = false;
    int delay_ms = 0;
};

// What an evaluation does: store `code` (with a click or without), or
// nothing.
struct ComboEvaluation {
    std::optional<int> code;
    bool click = false;
};

class ArrowCombos {
public:
    // The fields are the window's; `map` is its cursor-key table.
    ArrowCombos(const CursorKeyMap& map, std::set<int>& pressed_arrows, bool& space_is_down,
                bool& arrow_with_space_combo, int eval_delay_ms = 20);
    ArrowCombos(const ArrowCombos&) = delete;
    ArrowCombos& operator=(const ArrowCombos&) = delete;

    // An arrow (the toolkit's plain arrow codes) or Space pressed, Shift as
    // the event has it. `vs_pending` is the deferred review opening: a
    // second arrow clears it, and a lone Up or Down held back for it is
    // passed on. Any other key is passed on untouched.
    ComboPress press(int key, bool shift, bool& vs_pending);
    // The timer's evaluation: `shift` is the Shift key's state now,
    // `key_clicks_off` whether the key-click-off byte is above 0.
    ComboEvaluation evaluate(bool shift, bool key_clicks_off);
    // A Braille chord used the Space now held.
    void space_served() { arrow_with_space_combo_ = true; }
    // An arrow or Space released; true when the program gets Space (32)
    // now: it served no combination or chord and no INPUT is typed inline.
    bool release(int key, bool inline_input_active);
    // Run start and end: nothing is held any more.
    void release_all();

    const std::optional<int>& combo_seed_key() const { return combo_seed_key_; }
    const std::optional<ComboSignature>& last_combo_signature() const { return last_combo_signature_; }

private:
    void end_combination();

    const CursorKeyMap& map_;
    std::set<int>& pressed_arrows_;
    bool& space_is_down_;
    bool& arrow_with_space_combo_;
    int eval_delay_ms_;
    std::optional<int> combo_seed_key_;
    std::optional<ComboSignature> last_combo_signature_;
};

bool is_plain_arrow(int key);

}  // namespace tolvan
