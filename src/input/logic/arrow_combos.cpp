/*
 * Turns arrows and Space held together into cursor-key codes through a lookup table. A press
 * records the key and asks for a delayed evaluation, which looks up whatever is held by then, so
 * keys pressed a moment apart count as one combination. The signature of the last code keeps a
 * held combination from giving it again until that combination ends or a new one starts. The
 * held-key fields are references, so changes the owner makes to them count here too.
 */
#include "input/logic/arrow_combos.h"

namespace tolvan {
namespace {

// A combination begun by Right alone waits a little longer.
constexpr int kRightSeedDelayMs = 30;

}  // namespace

bool is_plain_arrow(int key) { return key == keys::LEFT || key == keys::UP || key == keys::RIGHT || key == keys::DOWN; }

ArrowCombos::ArrowCombos(const CursorKeyMap& map, std::set<int>& pressed_arrows, bool& space_is_down,
                         bool& arrow_with_space_combo, int eval_delay_ms)
    : map_(map),
      pressed_arrows_(pressed_arrows),
      space_is_down_(space_is_down),
      arrow_with_space_combo_(arrow_with_space_combo),
      eval_delay_ms_(eval_delay_ms) {}

ComboPress ArrowCombos::press(int key, bool shift, bool& vs_pending) {
    const bool arrow = is_plain_arrow(key);
    if (!arrow && key != keys::SPACE) return {};
    // An auto-repeated key-down of a held arrow is no first press.
    const bool first_press = arrow && pressed_arrows_.insert(key).second;
    if (arrow && vs_pending && pressed_arrows_.size() >= 2) vs_pending = false;
    if (key == keys::SPACE) space_is_down_ = true;

    // A lone Up or Down may open the review instead.
    if (vs_pending && pressed_arrows_.size() == 1 && !shift && !space_is_down_) {
        const int held = *pressed_arrows_.begin();
        if (held == keys::UP || held == keys::DOWN) return {};
    }
    // Space alone goes to the program at its release.
    if (!arrow && pressed_arrows_.empty() && !shift) return {};

    // Only a fresh lone arrow starts a combination; an auto-repeat keeps the signature and so
    // gives no second code.
    if (first_press && pressed_arrows_.size() == 1 && !shift && !space_is_down_) {
        combo_seed_key_ = key;
        last_combo_signature_.reset();
    }
    // Right, then Up before the evaluation, still waits 30 ms because the seed is Right; an
    // evaluation clears the seed, and later presses use the usual delay.
    const int delay = combo_seed_key_ == keys::RIGHT ? kRightSeedDelayMs : eval_delay_ms_;
    return {true, delay};
}

ComboEvaluation ArrowCombos::evaluate(bool shift, bool key_clicks_off) {
    const CursorKeyCombo held{pressed_arrows_, shift, space_is_down_};
    combo_seed_key_.reset();
    const auto entry = map_.find(held);
    if (entry == map_.end()) return {};
    ComboSignature signature{held, entry->second};
    if (signature == last_combo_signature_) return {};
    // The key-click-off byte silences arrows only: Space and Shift+Space
    // always click.
    const bool click = held.arrows.empty() || !key_clicks_off;
    // Tells release that this Space has served: Shift+Space, if the table has it, gives its code
    // and no 32 afterwards.
    if (held.space) arrow_with_space_combo_ = true;
    last_combo_signature_ = std::move(signature);
    return {entry->second, click};
}

bool ArrowCombos::release(int key, bool inline_input_active) {
    // Decided before the flag is cleared below, or a Space that served a combination would be
    // stored as well.
    const bool store_space = key == keys::SPACE && !inline_input_active && !arrow_with_space_combo_;
    if (is_plain_arrow(key)) {
        pressed_arrows_.erase(key);
        if (pressed_arrows_.empty()) end_combination();
    } else if (key == keys::SPACE) {
        space_is_down_ = false;
        arrow_with_space_combo_ = false;
        if (pressed_arrows_.empty()) end_combination();
    }
    return store_space;
}

void ArrowCombos::release_all() {
    pressed_arrows_.clear();
    space_is_down_ = false;
}

// With the signature forgotten, the same keys pressed again give their code again.
void ArrowCombos::end_combination() {
    combo_seed_key_.reset();
    last_combo_signature_.reset();
}

}  // namespace tolvan
