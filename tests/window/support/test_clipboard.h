#pragma once
// What the key tests of the text controls share: a clipboard of the test's
// own, and which requests are sounds.
#include <optional>
#include <string>
#include <vector>

#include "window/text_clipboard.h"

namespace tolvan::testing {

// Holds one text, or refuses everything.
class TestClipboard final : public TextClipboard {
public:
    bool put_text(const wxString& text) override {
        if (refuse) return false;
        content = text;
        return true;
    }
    std::optional<wxString> get_text() override {
        if (refuse) return std::nullopt;
        return content;
    }
    bool refuse = false;
    std::optional<wxString> content;
};

// A request of the sound queue, as the trace names them.
inline bool is_sound_request(const std::string& request) {
    for (const char* kind : {"CLICK", "BEEP", "SOUND", "PLAY_ECHO"}) {
        if (request.rfind(kind, 0) == 0) return true;
    }
    return false;
}

// The requests after a key, split into sounds and speech without the
// interrupts of the clicks, beeps and the Ctrl key; whether one of those
// came after the key's own speech had begun (which would cut it short).
struct FieldHeard {
    std::vector<std::string> sounds;
    std::vector<std::string> speech;
    bool cut_after_speech = false;
};

inline FieldHeard split_heard(const std::vector<std::string>& requests) {
    FieldHeard h;
    for (const std::string& r : requests) {
        if (is_sound_request(r)) h.sounds.push_back(r);
        else if (r != "INTERRUPT") h.speech.push_back(r);
        else if (!h.speech.empty()) h.cut_after_speech = true;
    }
    return h;
}

}  // namespace tolvan::testing
