#pragma once
// A window with the editor focused and a clipboard of the test's own; what
// the editor's commands and announcements put on the two queues, split into
// sounds and speech (the clicks' own speech cut left out).
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "window/logic/selection_speech.h"
#include "language/unicode_text.h"
#include "window/support/program_run_fixture.h"
#include "window/support/test_clipboard.h"
#include "input/input_line.h"

namespace tolvan::testing {

struct Heard {
    std::vector<std::string> sounds;
    std::vector<std::string> speech;
};

class EditorSpeechFixture : public ProgramRunFixture {
protected:
    void open_editor() {
        open_ready();
        clipboard = std::make_shared<TestClipboard>();
        frame->input_line().set_clipboard(clipboard);
        frame->editor->SetFocus();
        ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
    }
    // The editor text and caret, with no selection remembered.
    void put(const std::string& text, long caret) {
        frame->editor->ChangeValue(wxString::FromUTF8(text));
        frame->editor->SetInsertionPoint(caret);
        frame->editor_commands().remember_selection(-1, -1);
        pump_for(std::chrono::milliseconds(20));
    }
    // What the workers took since `from`, once at least the expected
    // numbers arrived and a little more time passed for anything unexpected.
    Heard heard_since(std::size_t from, std::size_t sounds, std::size_t speech) {
        const auto split = [&] {
            Heard h;
            for (const std::string& r : requests_since(from)) {
                if (r == "INTERRUPT") continue;  // a click's own cut
                (is_sound_request(r) ? h.sounds : h.speech).push_back(r);
            }
            return h;
        };
        pump_until([&] {
            const Heard h = split();
            return h.sounds.size() >= sounds && h.speech.size() >= speech;
        });
        pump_for(std::chrono::milliseconds(150));
        return split();
    }
    // A menu command, as its menu sends it.
    void menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }
    // The speech of a menu command, once the expected sounds and speech came.
    std::vector<std::string> said_by(int id, std::size_t sounds = 0, std::size_t speech = 1) {
        const std::size_t from = mark();
        menu(id);
        return heard_since(from, sounds, speech).speech;
    }
    std::string name(const std::string& ch) const {
        return spoken_form(to_code_points(ch), *frame->pronunciation_map());
    }
    std::string value() const { return frame->editor->GetValue().utf8_string(); }
    std::pair<long, long> selection() const {
        long a = 0, b = 0;
        frame->editor->GetSelection(&a, &b);
        return {a, b};
    }
    std::pair<long, long> remembered() const { return frame->editor_commands().last_selection(); }

    std::shared_ptr<TestClipboard> clipboard;
};

}  // namespace tolvan::testing
