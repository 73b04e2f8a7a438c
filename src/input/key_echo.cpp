// The echo of typed characters: the spoken name, an echo sound by class, or
// word echo (a sound per character and the word spoken when it ends).
#include <chrono>

#include "window/window_services.h"
#include "input/input_host.h"
#include "input/keyboard.h"
#include "input/logic/echo_sound.h"
#include "window/open_modals.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

void Keyboard::process_char_echo(const std::string& ch) {
    speak_character(ch, false);
    update_word_buffer(ch);
    if (ch == " ") trigger_word_speak();
}

void Keyboard::speak_character(const std::string& ch, bool is_deletion) {
    const PronunciationMapPtr map = host_.pronunciation_map();
    const auto found = map->find(ch);
    const std::string spoken = found != map->end() ? found->second : ch;
    if (is_deletion) {
        window_.speak(spoken);
        return;
    }
    if (key_echo_mode_ == "voice") {
        // While a program runs the echo goes out at once and the next key
        // press cuts it; otherwise it replaces what is being said.
        if (host_.program_running()) window_.speech_queue().put(SpeakCharEcho{spoken});
        else window_.speak(spoken);
    } else if (key_echo_mode_ == "sound" || key_echo_mode_ == "slova") {
        play_char_type_sound(ch);
    }
}

void Keyboard::play_char_type_sound(const std::string& ch) {
    window_.sounds().put(PlayEchoCmd{echo_sound_for(ch), nullptr});
}

Keyboard::WordOwner Keyboard::word_owner_now() const {
    const int boxes = open_modals_->depth();
    return {boxes, boxes > 0 ? nullptr : focused_control_};
}

void Keyboard::update_word_buffer(const std::string& ch) {
    if (key_echo_mode_ != "slova") return;
    // The word under way belongs to the control it was typed in: a word
    // typed elsewhere begins anew.
    if (word_owner_now() != word_owner_) {
        word_buffer_.clear();
        word_owner_ = word_owner_now();
    }
    if (is_word_echo_character(ch)) word_buffer_ += ch;
    else if (!is_white_space_character(ch)) word_buffer_.clear();
}

void Keyboard::trigger_word_speak() {
    // A box's word ends with the box, unsaid; so does a word of another
    // control of the window.
    if (word_owner_now() != word_owner_) word_buffer_.clear();
    if (key_echo_mode_ == "slova" && !word_buffer_.empty()) {
        const double pitch = static_cast<double>(host_.speech_pitch());
        window_.speech_queue().put(SpeakBlocking{SpeechPayload(word_buffer_), pitch, nullptr});
    }
    word_buffer_.clear();
}

bool Keyboard::toggle_debounced() {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (now - last_toggle_time_ < debounce_period_) return true;
    last_toggle_time_ = now;
    return false;
}

namespace {

std::string echo_status(const std::string& mode) {
    return mode == "voice" ? _("Characters") : mode == "slova" ? _("Words") : _("Sounds");
}

}  // namespace

void Keyboard::toggle_key_echo(bool from_editor) {
    if (toggle_debounced()) return;
    key_echo_mode_ = key_echo_mode_ == "voice" ? "sound" : key_echo_mode_ == "sound" ? "slova" : "voice";
    // The editor's word echo lets its first echo sound cut running speech.
    if (from_editor && key_echo_mode_ == "slova") host_.mark_first_key_after_mode_change();
    host_.settings_changed();
    const std::string message = format_message(_("Echo %s"), std::vector<MessageArg>{echo_status(key_echo_mode_)});
    // The editor says it at once; elsewhere it waits for what is being said.
    if (from_editor) window_.speak(message);
    else window_.announce(message);
    host_.update_menu_state();
}

void Keyboard::on_set_echo_mode(const std::string& mode) {
    if (key_echo_mode_ == mode) return;
    key_echo_mode_ = mode;
    host_.settings_changed();
    window_.speak(format_message(_("Echo %s"), std::vector<MessageArg>{echo_status(mode)}));
    host_.update_menu_state();
}

}  // namespace tolvan
