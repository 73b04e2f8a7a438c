/*
 * Serves the sound queue on one thread, playing each request to its end before taking the next.
 * The loop traces a request and gives it to handle_request, which cuts speech where needed, raises
 * the playing flag and lets carry_out choose the sound. Two signals can end a sound early:
 * tts_interrupt_event_, cleared around each known command, and stopping_, which stays set through
 * shutdown. Both are handed to tones_, whose stop_requested is polled during playback. A request's
 * completion event is set on every path, including errors and shutdown, because senders may be
 * waiting on it.
 */
#include "speech/sound_manager.h"

#include <chrono>
#include <string>
#include <type_traits>
#include <vector>

#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "speech/request_trace.h"

namespace tolvan {
namespace {

// The pitch period at which a click plays at its recorded speed.
constexpr std::int64_t kNeutralPitch = 56;

// Returns a reference into the request, so it must not outlive it. The static empty pointer gives
// StopSoundManager, which has no event, something lasting to refer to.
const std::shared_ptr<Event>& done_event(const SoundRequest& request) {
    static const std::shared_ptr<Event> none;
    return std::visit(
        [](const auto& r) -> const std::shared_ptr<Event>& {
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, StopSoundManager>)
                return none;
            else
                return r.done;
        },
        request);
}

// Unknown commands neither raise the playing flag nor touch the interrupt signal.
bool is_known_command(const SoundRequest& request) {
    return !std::holds_alternative<UnknownSoundCmd>(request) && !std::holds_alternative<StopSoundManager>(request);
}

}  // namespace

// tones_ keeps the address of stopping_, so stopping_ has to stay declared before it in the class.
// The mixer, host, queue and event are only referred to and must outlive the manager.
SoundManager::SoundManager(Mixer& mixer, SoundHost& host, SoundQueue& sound_queue, Event& tts_interrupt_event)
    : mixer_(mixer),
      host_(host),
      sound_queue_(sound_queue),
      tts_interrupt_event_(tts_interrupt_event),
      tones_(mixer, host, tts_interrupt_event, &stopping_) {}

SoundManager::~SoundManager() { stop(); }

void SoundManager::start() {
    if (sound_thread_.joinable()) return;
    // Left set by an earlier stop; without the reset, a restarted thread would complete every
    // request unplayed.
    stopping_ = false;
    sound_thread_ = std::thread([this] { sound_manager_loop(); });
}

// The flag goes up before the stop marker is queued, so requests ahead of the marker are not
// played first. The marker then wakes a thread blocked on an empty queue. Do not call this from
// the sound thread, which cannot join itself.
void SoundManager::stop() {
    if (!sound_thread_.joinable()) return;
    stopping_ = true;
    sound_queue_.put(StopSoundManager{});
    sound_thread_.join();
}

bool SoundManager::is_sound_playing() const {
    std::lock_guard lock(sound_lock_);
    return is_sound_playing_;
}

void SoundManager::set_playing(bool playing) {
    std::lock_guard lock(sound_lock_);
    is_sound_playing_ = playing;
}

void SoundManager::sound_manager_loop() {
    for (;;) {
        SoundRequest request = sound_queue_.get();
        if (std::holds_alternative<StopSoundManager>(request)) break;
        trace_sound_taken(request);
        if (stopping_) {
            complete_unplayed(request);
            continue;
        }
        try {
            handle_request(request);
        } catch (...) {
            // handle_request has completed the request already; serve the next.
        }
    }
    // Shutdown: nobody may be left waiting on a request that will not play.
    while (auto rest = sound_queue_.try_get()) complete_unplayed(*rest);
}

void SoundManager::complete_unplayed(const SoundRequest& request) {
    if (const auto& done = done_event(request)) done->set();
}

// Exceptions from the sound itself pass to the caller, but only after Finish has run.
void SoundManager::handle_request(const SoundRequest& request) {
    const bool interruptible = is_known_command(request);
    // Whatever happens below: the flag and the stop signal are cleared and
    // the sender is released.
    struct Finish {
        SoundManager& self;
        bool interruptible;
        const std::shared_ptr<Event>& done;
        // The flag and the signal are reset before the event is set, so a sender woken by it no
        // longer finds this sound marked as playing.
        ~Finish() {
            if (interruptible) {
                self.set_playing(false);
                self.tts_interrupt_event_.clear();
            }
            if (done) done->set();
        }
    } finish{*this, interruptible, done_event(request)};

    // Stays false for tones and for clicks with a pitch period, which programs may mix with their
    // speech.
    bool cuts_speech = false;
    if (std::holds_alternative<BeepCmd>(request)) {
        cuts_speech = true;
    } else if (const auto* click = std::get_if<ClickCmd>(&request)) {
        cuts_speech = !click->pitch_period.has_value();  // a click of the window
    } else if (std::holds_alternative<PlayEchoCmd>(request)) {
        const auto settings = host_.sound_settings();
        // Missing settings count as not "slova", so the echo cuts speech. In "slova" mode it does
        // so only while the flag for the first key after the mode change is set.
        const bool slova = settings && settings->key_echo_mode == "slova";
        cuts_speech = !slova || host_.first_key_after_mode_change().load();
    }
    if (cuts_speech) {
        // A failed interrupt must not cost the user the sound.
        try {
            host_.interrupt_speech();
        } catch (...) {
        }
    }
    // Set even when nothing was cut or the interrupt failed, so that a sender waiting to queue its
    // words is not held up.
    if (const auto* click = std::get_if<ClickCmd>(&request); click && click->speech_cut) click->speech_cut->set();
    if (const auto* beep = std::get_if<BeepCmd>(&request); beep && beep->speech_cut) beep->speech_cut->set();
    // Leaves the interrupt a moment to take effect before the sound starts.
    if (cuts_speech) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    if (interruptible) {
        // Cleared after the cut and before the flag is raised. A signal left from earlier would
        // end the new sound at once, and clearing after the flag could wipe out a key press that
        // has just seen it.
        tts_interrupt_event_.clear();
        set_playing(true);
    }
    // Must follow the decision about cutting speech, which reads this flag.
    if (std::holds_alternative<PlayEchoCmd>(request)) host_.first_key_after_mode_change().store(false);

    carry_out(request);
}

void SoundManager::carry_out(const SoundRequest& request) {
    if (const auto* sound = std::get_if<SoundCmd>(&request)) {
        tones_.play_sound_from_params(sound->params);
    } else if (const auto* then_tts = std::get_if<SoundThenTtsCmd>(&request)) {
        tones_.play_sound_from_params(then_tts->params);
        // The text is queued once the tone has returned; the request completes without waiting for
        // it to be spoken.
        if (!then_tts->text.empty()) host_.speak(then_tts->text);
    } else if (std::holds_alternative<BeepCmd>(request)) {
        play_and_wait(tones_.load_sound_file("beep.wav"));
    } else if (const auto* click = std::get_if<ClickCmd>(&request)) {
        const std::int64_t pitch_period = click->pitch_period.value_or(kNeutralPitch);
        auto sample = tones_.load_sound_file("click" + std::to_string(click->click_number) + ".wav");
        if (!sample) return;
        if (pitch_period != kNeutralPitch) {
            // A period of 112 gives 2.0 and one of 28 gives 0.5. The limits are exclusive, so
            // periods from 12 to 223 change the speed and others play the click as recorded.
            const double factor = static_cast<double>(pitch_period) / 56.0;
            if (factor > 0.2 && factor < 4.0) {
                try {
                    // If the conversion throws, sample still holds the loaded click, which is then
                    // played unchanged after the message.
                    sample = mixer_.from_array(speedx(mixer_.to_array(*sample), factor));
                } catch (const std::exception& e) {
                    host_.notify(format_message(_("ERROR changing CLICK sound speed: %s"),
                                                std::vector<MessageArg>{exception_text(e)}));
                }
            }
        }
        play_and_wait(sample);
    } else if (const auto* echo = std::get_if<PlayEchoCmd>(&request)) {
        play_and_wait(tones_.load_sound_file(echo->name + ".wav"));
    }
}

// A missing sample or the lack of a free channel ends the call quietly, and the request counts as
// done.
void SoundManager::play_and_wait(const std::shared_ptr<MixerSample>& sound_obj) {
    if (!sound_obj) return;
    mixer_.set_volume(*sound_obj, tones_.current_volume());
    const auto channel = mixer_.play(sound_obj, false);
    if (!channel) return;
    while (mixer_.is_busy(*channel)) {
        // Checked about every 10 ms, which bounds how long a sound goes on after a stop. stop_all
        // silences the whole mixer, not just this channel.
        if (tones_.stop_requested()) {
            mixer_.stop_all();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace tolvan
