#include "speech/front_ends.h"

#include <mutex>
#include <thread>
#include <utility>

#include "language/lang.h"

namespace tolvan {

// What waiter threads share with the front-ends. A waiter may outlive the
// window's front-ends (its event is never set when the queue is drained at
// close); once `closed` is set it touches neither the host nor the queue.
struct FrontEndsState {
    std::mutex mutex;
    bool closed = false;
    FrontEndHost* host = nullptr;
    SpeechQueue* tts_queue = nullptr;
};

namespace {

void put_purge(SpeechQueue& queue, std::string_view text) {
    if (text.empty()) return;
    queue.put(SpeakPurge{SpeechPayload(std::string(text)), {}});
}

// A message shown on a line of its own ends with the line's break, which
// is no part of what is said.
std::string without_line_end(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    return text.substr(0, end);
}

// A call posted to the GUI thread that swallows its own errors.
std::function<void()> guarded(std::function<void()> fn) {
    return [fn = std::move(fn)] {
        try {
            fn();
        } catch (...) {
        }
    };
}

}  // namespace

FrontEnds::FrontEnds(FrontEndHost& host, SpeechQueue& tts_queue, SoundQueue& sound_queue)
    : host_(host), tts_queue_(tts_queue), sound_queue_(sound_queue), state_(std::make_shared<FrontEndsState>()) {
    state_->host = &host;
    state_->tts_queue = &tts_queue;
}

FrontEnds::~FrontEnds() {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
}

void FrontEnds::speak(std::string_view text) { put_purge(tts_queue_, text); }

void FrontEnds::announce(std::string_view text, std::int64_t pitch) {
    try {
        auto done = std::make_shared<Event>();
        tts_queue_.put(SpeakBlocking{SpeechPayload(std::string(text)), static_cast<double>(pitch), done});
    } catch (...) {
        try {
            tts_queue_.put(SpeakPurge{SpeechPayload(std::string(text)), {}});
        } catch (...) {
        }
    }
}

void FrontEnds::speak_nonblocking_with_done(std::string_view text, std::function<void()> on_done) {
    auto done = std::make_shared<Event>();
    tts_queue_.put(
        SpeakBlocking{SpeechPayload(std::string(text)), static_cast<double>(NEUTRAL_PITCH_PERIOD), done});
    std::thread([state = state_, done, on_done = std::move(on_done)]() mutable {
        try {
            done->wait();
            std::lock_guard lock(state->mutex);
            if (state->closed) return;
            // _after_block: nothing to call when no callable was given.
            if (on_done) state->host->post(guarded(std::move(on_done)));
        } catch (...) {
        }
    }).detach();
}

void FrontEnds::notify(const std::string& text, std::function<void()> callback, std::string_view announce_after,
                       bool /*purge*/) {
    host_.post([host = &host_, text] { host->append_message(text); });
    const std::string said = without_line_end(text);
    if (!callback && announce_after.empty()) {
        speak(said);
        return;
    }
    const std::int64_t pitch = host_.interpreter_pitch_period().value_or(NEUTRAL_PITCH_PERIOD);
    auto done = std::make_shared<Event>();
    tts_queue_.put(SpeakBlocking{SpeechPayload(said), static_cast<double>(pitch), done});
    std::thread([state = state_, done, callback = std::move(callback), after = std::string(announce_after)]() mutable {
        try {
            done->wait();
            std::lock_guard lock(state->mutex);
            if (state->closed) return;
            // Queued before the callback is posted, so whatever the callback
            // says comes after it, however the threads are timed.
            if (after == "ready")
                put_purge(*state->tts_queue, _("Ready"));
            else if (after == "mode")
                put_purge(*state->tts_queue, _("Interactive mode"));
            if (callback) {
                try {
                    state->host->post(guarded(std::move(callback)));
                } catch (...) {
                }
            }
        } catch (...) {
        }
    }).detach();
}

void FrontEnds::speak_blocking(SpeechPayload payload, std::int64_t pitch, QueuedSpeechList* queued, bool program) {
    auto done = std::make_shared<Event>();
    tts_queue_.put(SpeakBlocking{std::move(payload), static_cast<double>(pitch), done, program});
    if (queued)
        queued->push_back({done, std::nullopt});
    else
        done->wait();
}

void FrontEnds::post_when_done(QueuedSpeechList queued, std::function<void()> fn) {
    if (!fn) return;
    if (queued.empty()) {
        host_.post(guarded(std::move(fn)));
        return;
    }
    std::thread([state = state_, queued = std::move(queued), fn = std::move(fn)]() mutable {
        try {
            // The limits run one after the other, as they would for a speaker
            // that waited for each request in turn.
            for (const auto& item : queued) {
                if (item.limit_seconds)
                    wait_at_most(*item.done, *item.limit_seconds);
                else
                    item.done->wait();
            }
            std::lock_guard lock(state->mutex);
            if (state->closed) return;
            state->host->post(guarded(std::move(fn)));
        } catch (...) {
        }
    }).detach();
}

}  // namespace tolvan
