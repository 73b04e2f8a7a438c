// The echo of typed characters: the spoken name, an echo sound by class, or
// word echo (a sound per character and the word spoken when it ends).
#include <chrono>

#include "app/frame_hosts.h"
#include "app/my_frame.h"
#include "input/logic/echo_sound.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

void MyFrame::process_char_echo(const std::string& ch) {
    speak_character(ch, false);
    update_word_buffer(ch);
    if (ch == " ") trigger_word_speak();
}

void MyFrame::speak_character(const std::string& ch, bool is_deletion) {
    const PronunciationMapPtr map = pronunciation_map();
    const auto found = map->find(ch);
    const std::string spoken = found != map->end() ? found->second : ch;
    if (is_deletion) {
        speak(spoken);
        return;
    }
    if (key_echo_mode == "voice") {
        // While a program runs the echo goes out at once and the next key
        // press cuts it; otherwise it replaces what is being said.
        if (interpreter_is_running.load() && tts_queue) tts_queue->put(SpeakCharEcho{spoken});
        else speak(spoken);
    } else if (key_echo_mode == "sound" || key_echo_mode == "slova") {
        play_char_type_sound(ch);
    }
}

void MyFrame::play_char_type_sound(const std::string& ch) {
    sound_queue.put(PlayEchoCmd{echo_sound_for(ch), nullptr});
}

void MyFrame::update_word_buffer(const std::string& ch) {
    if (key_echo_mode != "slova") return;
    if (is_word_echo_character(ch)) word_buffer += ch;
    else if (!is_white_space_character(ch)) word_buffer.clear();
}

void MyFrame::trigger_word_speak() {
    if (key_echo_mode == "slova" && !word_buffer.empty() && tts_queue) {
        const double pitch = interpreter ? static_cast<double>(interpreter->pitch_period.load()) : 56.0;
        tts_queue->put(SpeakBlocking{SpeechPayload(word_buffer), pitch, nullptr});
    }
    word_buffer.clear();
}

bool MyFrame::toggle_debounced() {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (now - last_toggle_time < debounce_period) return true;
    last_toggle_time = now;
    return false;
}

namespace {

std::string echo_status(const std::string& mode) {
    return mode == "voice" ? _("Characters") : mode == "slova" ? _("Words") : _("Sounds");
}

}  // namespace

void MyFrame::toggle_key_echo(bool from_editor) {
    if (toggle_debounced()) return;
    key_echo_mode = key_echo_mode == "voice" ? "sound" : key_echo_mode == "sound" ? "slova" : "voice";
    // The editor's word echo lets its first echo sound cut running speech.
    if (from_editor && key_echo_mode == "slova") first_key_after_mode_change->store(true);
    if (hosts) hosts->settings_changed();
    const std::string message = format_message(_("Echo %s"), std::vector<MessageArg>{echo_status(key_echo_mode)});
    // The editor says it at once; elsewhere it waits for what is being said.
    if (from_editor) speak(message);
    else announce(message);
    update_menu_state();
}

void MyFrame::on_set_echo_mode(const std::string& mode) {
    if (key_echo_mode == mode) return;
    key_echo_mode = mode;
    if (hosts) hosts->settings_changed();
    speak(format_message(_("Echo %s"), std::vector<MessageArg>{echo_status(mode)}));
    update_menu_state();
}

}  // namespace tolvan
