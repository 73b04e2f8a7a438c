/*
 * Gives the speech worker, the sound manager and the speaking front-ends their view of the window.
 * Calls that touch the window are posted to the GUI thread, while settings are read from shared
 * snapshots that are replaced whole rather than edited. The speech side also gathers the state of
 * the runs, the review and the keyboard and lets program_speech_for judge it. The sound side keeps
 * a snapshot of its own, which is out of date until settings_changed is called. FrameHosts builds
 * the three adapters over one frame, which must outlive them.
 */
#include "app/frame_hosts.h"

#include <wx/app.h>

#include "app/my_frame.h"
#include "console/logic/program_speech_rule.h"
#include "console/program_runs.h"
#include "console/virtual_screen.h"
#include "engine/interpreter.h"
#include "console/output_area.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "input/keyboard.h"
#include "settings_store/default_settings.h"

namespace tolvan {
namespace {

class FrameSpeechHost : public SpeechHost {
public:
    explicit FrameSpeechHost(MyFrame& frame) : frame_(frame) {}
    void post(std::function<void()> fn) override { frame_.post(std::move(fn)); }
    bool post_delayed(int ms, std::function<void()> fn) override {
        frame_.post_delayed(ms, std::move(fn));
        // True is returned in every case, so it does not tell whether the function will still run.
        return true;
    }
    void post_notify(const std::string& message) override {
        // The closure takes the frame's pointer and its own copy of the message: the caller's
        // string, and this host too, may be gone by the time it runs.
        MyFrame* frame = &frame_;
        frame_.post([frame, message = ending_its_line(message)] { frame->notify(message); });
    }
    VoiceSettings voice_settings() const override {
        // Holding one snapshot for the whole method keeps the values consistent even if the
        // settings are replaced meanwhile. A missing rate, for example, reads as 10.
        const SettingsSnapshot s = frame_.settings();
        VoiceSettings v;
        v.voice_enabled = setting_bool(*s, "voice_enabled", true);
        // The type is tested first because reading a non-string as a string would throw; in that
        // case voice_name keeps its initial value.
        if (auto it = s->find("voice_name"); it != s->end() && it->is_string()) v.voice_name = it->get<std::string>();
        v.voice_rate = setting_number(*s, "voice_rate", 10);
        v.voice_pitch = setting_number(*s, "voice_pitch", 10);
        v.voice_volume = setting_number(*s, "voice_volume", 100);
        return v;
    }
    std::string interface_language() const override { return get_language(); }
    // Read on the worker thread: only the runs' flags, the review's flag
    // and what the keyboard publishes, all made before the worker.
    ProgramSpeech program_speech() const override {
        ProgramRuns& runs = frame_.runs();
        // The fields are filled one after another without a common lock, so they can stem from
        // slightly different moments. Each call starts from a new state.
        ProgramSpeechState state;
        state.program_running = runs.interpreter_is_running();
        state.typed_command_running = runs.typed_command_running();
        state.stop_given = runs.stop_given();
        // The event is set while the program may go on, hence the negation.
        state.paused = !runs.pause_event().is_set();
        state.review_open = frame_.virtual_screen().active();
        const Keyboard& keyboard = frame_.keyboard();
        state.box_holds_keyboard = keyboard.box_holds_keyboard();
        state.editor_holds_keyboard = keyboard.focus_kind() == FocusKind::editor;
        // Without a speech worker the box counts as having spoken, and the short circuit keeps the
        // null pointer from being used.
        state.box_has_spoken = !frame_.tts_worker || keyboard.box_spoke_since_open(frame_.tts_worker->user_spoke());
        // Leaving a box and leaving the review count alike: either one within the settle time is
        // enough.
        state.just_returned =
            keyboard.box_left_within(kReturnSettle) || frame_.virtual_screen().last_exit().within(kReturnSettle);
        state.modifier_held_alone = keyboard.modifier_held_alone_within(kChordWait);
        return program_speech_for(state);
    }

private:
    MyFrame& frame_;
};

class FrameSoundHost : public SoundHost {
public:
    // The snapshot is built at once, so sound_settings has something to return from the start. The
    // frame's settings, volume and keyboard must therefore be ready before this host is made.
    explicit FrameSoundHost(MyFrame& frame) : frame_(frame) { rebuild(); }
    std::filesystem::path sounds_directory() const override { return frame_.sounds_directory; }
    // The atomic load pairs with the store in rebuild. A reader keeps the snapshot it got alive,
    // even after a newer one has taken its place.
    std::shared_ptr<const SoundSettings> sound_settings() const override { return std::atomic_load(&snapshot_); }
    std::atomic<bool>& first_key_after_mode_change() override { return *frame_.first_key_after_mode_change; }
    void interrupt_speech() override {
        if (frame_.tts_queue) frame_.tts_queue->put(Interrupt{});
    }
    void speak(const std::string& text) override { frame_.speak(text); }
    void notify(const std::string& message) override {
        MyFrame* frame = &frame_;
        frame_.post([frame, message = ending_its_line(message)] { frame->notify(message); });
    }
    // Fills a new object and publishes it when complete, so a reader on another thread sees the
    // old values or the new ones, not a mixture. Without settings, sounds_enabled keeps its
    // initial value.
    void rebuild() {
        auto s = std::make_shared<SoundSettings>();
        const SettingsSnapshot settings = frame_.settings();
        if (settings) s->sounds_enabled = setting_bool(*settings, "sounds_enabled", true);
        s->sound_volume_level = frame_.sound_volume_level.load();
        s->key_echo_mode = frame_.keyboard().key_echo_mode();
        std::atomic_store(&snapshot_, std::shared_ptr<const SoundSettings>(std::move(s)));
    }

private:
    MyFrame& frame_;
    std::shared_ptr<const SoundSettings> snapshot_;
};

class FrameFrontEndHost : public FrontEndHost {
public:
    explicit FrameFrontEndHost(MyFrame& frame) : frame_(frame) {}
    void post(std::function<void()> fn) override { frame_.post(std::move(fn)); }
    void append_message(const std::string& text) override { frame_.output_area().append_message(text); }
    void process_pending_gui_events() override {
        // Events may be handled on the GUI thread alone; elsewhere this does nothing. The IfNeeded
        // form also returns quietly when a yield is already under way.
        if (frame_.on_gui_thread()) wxYieldIfNeeded();
    }
    std::optional<std::int64_t> interpreter_pitch_period() const override {
        TolvanInterpreter* interpreter = frame_.runs().interpreter();
        // No value tells the caller that there is no interpreter yet, as opposed to a pitch period
        // of zero; the setter below drops its value in that case.
        if (!interpreter) return std::nullopt;
        return interpreter->pitch_period.load();
    }
    void set_interpreter_pitch_period(std::int64_t pitch_period) override {
        if (TolvanInterpreter* interpreter = frame_.runs().interpreter()) interpreter->pitch_period.store(pitch_period);
    }
    std::optional<double> settings_pitch() const override {
        if (!frame_.tts_worker) return std::nullopt;
        return frame_.tts_worker->current_pitch_value();
    }

private:
    MyFrame& frame_;
};

}  // namespace

FrameHosts::FrameHosts(MyFrame& frame)
    : speech(std::make_shared<FrameSpeechHost>(frame)),
      sound(std::make_unique<FrameSoundHost>(frame)),
      front_end(std::make_unique<FrameFrontEndHost>(frame)) {}

// The cast is unchecked and holds because the constructor puts a FrameSoundHost into sound. The
// member is public, so storing another kind of host there would break this call.
void FrameHosts::settings_changed() { static_cast<FrameSoundHost&>(*sound).rebuild(); }

}  // namespace tolvan
