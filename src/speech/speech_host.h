#pragma once
// What the speech worker needs of the window, so that it runs and is tested
// without the GUI toolkit. Every call may come from the worker thread.
#include <functional>
#include <string>

#include "speech/speech_requests.h"

namespace tolvan {

class SpeechHost {
public:
    virtual ~SpeechHost() = default;
    // Runs `fn` on the GUI thread soon. Throws when it cannot be posted.
    virtual void post(std::function<void()> fn) = 0;
    // Runs `fn` on the GUI thread after `ms` milliseconds; false when no
    // delayed call can be scheduled.
    virtual bool post_delayed(int ms, std::function<void()> fn) = 0;
    // Posts the window's notify(message) to the GUI thread (shown in the
    // output area and spoken). The message is translated and filled already.
    virtual void post_notify(const std::string& message) = 0;
    // The voice keys of the current settings snapshot.
    virtual VoiceSettings voice_settings() const = 0;
    // The interface language code, whose voice the worker looks for once
    // at its start; empty: none is looked for.
    virtual std::string interface_language() const { return {}; }
    // What becomes of program speech now (asked on the worker thread, often:
    // it reads published state only).
    virtual ProgramSpeech program_speech() const { return ProgramSpeech::speak; }
};

}  // namespace tolvan
