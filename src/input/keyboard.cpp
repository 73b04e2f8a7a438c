// The keyboard's state: the key buffer a running program reads and the held
// keys, published by the GUI thread after each key event of the window and
// when a run starts or ends, read by the interpreter for INP.
#include "input/keyboard.h"

#include <utility>

#include <wx/window.h>

#include "window/bring_to_front.h"
#include "window/open_modals.h"
#include "window/window_services.h"
#include "input/input_host.h"
#include "input/key_gate_filter.h"
#include "speech/sound_requests.h"

namespace tolvan {

// The combination machine keeps references to the held-key fields, not copies, so those members
// must stay declared ahead of arrow_combos_. An evaluation is due 20 ms after a press unless Right
// began the combination.
Keyboard::Keyboard(WindowServices& window, InputHost& host)
    : window_(window),
      host_(host),
      full_key_map_(build_cursor_key_map()),
      arrow_combos_(full_key_map_, pressed_arrows_, space_is_down_, arrow_with_space_combo_, 20),
      key_gate_(std::make_unique<KeyGateFilter>([this] { window_.sounds().put(make_invalid_key_tone()); },
                                                [this]() -> std::uint32_t {
                                                    // Looked up at each call: without a window the
                                                    // answer is 0, and the gate falls back on its own
                                                    // estimate of the display's clock.
                                                    wxWindow* window = window_.window();
                                                    return window ? display_time_now(*window) : 0;
                                                })),
      keyboard_back_(std::make_unique<KeyboardBackAfterModal>()),
      open_modals_(std::make_unique<OpenModals>()) {}

// Defined here because the header only forward-declares some classes behind its unique_ptr
// members, and deleting them needs the complete types.
Keyboard::~Keyboard() = default;

bool Keyboard::box_holds_keyboard() const { return open_modals_->any() || menus_open_.load(); }

bool Keyboard::box_left_within(std::chrono::milliseconds span) const {
    return open_modals_->last_exit().within(span) || menus_closed_.within(span);
}

// The words must be later than both marks: speech after a box opened but before the menus did does
// not count.
bool Keyboard::box_spoke_since_open(const MomentMark& user_spoke) const {
    return user_spoke.after(open_modals_->last_enter()) && user_spoke.after(menus_opened_);
}

void Keyboard::cut_speech() { window_.speech_interrupt().set(); }

void Keyboard::store_key_buffer(KeyBufferValue key) {
    std::lock_guard lock(key_buffer_lock_);
    // Copied before the move below; the other order would append a moved-from key.
    unread_keys_.push_back(key);
    last_key_pressed_ = std::move(key);
}

std::string Keyboard::get_key_buffer() {
    KeyBufferValue key;
    {
        std::lock_guard lock(key_buffer_lock_);
        // Swapped with a fresh value, so a key is handed out once; the text is built after the
        // lock is released.
        std::swap(key, last_key_pressed_);
        // The program has read the keyboard: the keys typed before were its own.
        unread_keys_.clear();
    }
    return key_buffer_text(key);
}

bool Keyboard::key_buffered() const {
    std::lock_guard lock(key_buffer_lock_);
    return !last_key_pressed_.empty();
}

void Keyboard::clear_key_buffer() {
    std::lock_guard lock(key_buffer_lock_);
    last_key_pressed_.clear();
    unread_keys_.clear();
}

std::vector<KeyBufferValue> Keyboard::take_unread_keys() {
    std::lock_guard lock(key_buffer_lock_);
    // Handing over and emptying happen under one lock, so a key stored by another thread meanwhile
    // is neither lost nor taken twice.
    return std::exchange(unread_keys_, {});
}

void Keyboard::forget_unread_keys() {
    std::lock_guard lock(key_buffer_lock_);
    unread_keys_.clear();
}

void Keyboard::hold_keys_until_heard(KeyGate::Box box) {
    // Taking the keys is what drops them; the gate is told whether there were any. The key in
    // last_key_pressed_ stays.
    const bool dropped = !take_unread_keys().empty();
    key_gate_->place_begins(dropped, box);
}

void Keyboard::box_words_begin() { key_gate_->box_words_begin(); }

void Keyboard::box_wait_over() { key_gate_->box_wait_over(); }

void Keyboard::publish_held_keys() {
    keyboard_ports_.publish({pressed_arrows_, shift_is_down_, space_is_down_, held_action_keys_, active_braille_keys_});
}

std::int64_t Keyboard::get_inp_keyboard_state(std::int64_t port) {
    // A program that reads the held keys reads the keyboard too.
    forget_unread_keys();
    return keyboard_ports_.read(port, is_braille_currently_active());
}

// arrow_combos_ works on these same arrow and Space fields, so it finds none held afterwards
// either.
void Keyboard::release_held_keys() {
    shift_is_down_ = false;
    held_action_keys_.clear();
    space_is_down_ = false;
    pressed_arrows_.clear();
    active_braille_keys_.clear();
}

void Keyboard::release_arrows_and_space() {
    pressed_arrows_.clear();
    space_is_down_ = false;
}

}  // namespace tolvan
