#pragma once
// The sound manager: the one thread that plays audio. It takes sound
// requests from the sound queue one at a time, in order, plays them through
// the mixer and sets each request's completion event however it ends.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/blocking_queue.h"
#include "platform/event.h"
#include "platform/mixer.h"
#include "speech/sound_host.h"
#include "speech/sound_requests.h"
#include "speech/wave_tones.h"

namespace tolvan {

using SoundQueue = BlockingQueue<SoundRequest>;

class SoundManager {
public:
    SoundManager(Mixer& mixer, SoundHost& host, SoundQueue& sound_queue, Event& tts_interrupt_event);
    // Stops the thread if it still runs.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Starts sound_thread on sound_manager_loop.
    void start();
    // Shutdown: the current sound ends at once, requests still queued are
    // completed without playing, and the thread is joined. Call it before
    // the mixer closes.
    void stop();

    // True while a known command is being carried out (read by the key
    // handler, which then sets the stop signal).
    bool is_sound_playing() const;

    // The loop body of the thread; returns when it takes StopSoundManager.
    void sound_manager_loop();
    // Carries out one request on the calling thread (the loop's step).
    void handle_request(const SoundRequest& request);

    // Plays a loaded sample once and returns when it ended or was stopped.
    void play_and_wait(const std::shared_ptr<MixerSample>& sound_obj);

    WaveTones& tones() { return tones_; }

private:
    void set_playing(bool playing);
    void carry_out(const SoundRequest& request);
    void complete_unplayed(const SoundRequest& request);

    Mixer& mixer_;
    SoundHost& host_;
    SoundQueue& sound_queue_;
    Event& tts_interrupt_event_;
    std::atomic<bool> stopping_{false};
    WaveTones tones_;

    mutable std::mutex sound_lock_;
    bool is_sound_playing_ = false;

    std::thread sound_thread_;
};

}  // namespace tolvan
