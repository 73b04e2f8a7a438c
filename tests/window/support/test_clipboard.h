#pragma once
// What the key tests of the text controls share: a clipboard of the test's
// own, and which requests are sounds.
#include <optional>
#include <string>

#include "input/text_clipboard.h"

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

}  // namespace tolvan::testing
