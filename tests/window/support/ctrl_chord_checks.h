#pragma once
// The Braille Ctrl chord in a text control, checked against the keyboard's
// own Ctrl: from the same start, the chord of the Ctrl prefix and a letter
// leaves what Ctrl with that letter leaves; a letter without a Ctrl key
// there plays the invalid-key tone and changes nothing; a menu shortcut
// opens its box.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/uiaction.h>

#include "input/keyboard.h"
#include "window/support/braille_chords.h"
#include "window/support/modal_answerer.h"
#include "window/support/test_clipboard.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {

// What keys left behind in a text control.
struct AfterKeys {
    std::vector<std::string> sounds;
    std::vector<std::string> speech;  // without the interrupts
    std::string value;
    std::pair<long, long> selection;
    std::optional<wxString> clipboard;
    std::string echo_mode;
};

// Gives the control the test's start, runs `keys`, waits until at least
// `sounds` sounds and `speech` utterances were taken, and tells what the
// keys left behind.
using KeysFromStart = std::function<AfterKeys(const std::function<void()>& keys, std::size_t sounds, std::size_t speech)>;

// The chord of the Ctrl prefix, then the chord of `letter`.
inline void press_ctrl_chord(char letter) {
    press_chord(kCtrlPrefixChord);
    press_chord(letter_chord(letter));
}

// `prefix_sounds`: what the table's prefix chord plays by itself.
inline void expect_chord_as_ctrl(char letter, const KeysFromStart& after,
                                 const std::vector<std::string>& prefix_sounds) {
    SCOPED_TRACE(std::string("Ctrl and ") + letter);
    const AfterKeys by_ctrl = after(
        [letter] {
            wxUIActionSimulator sim;
            sim.Char(letter - 'a' + 'A', wxMOD_CONTROL);
            pump_for(std::chrono::milliseconds(30));
        },
        0, 1);
    const AfterKeys by_chord = after([letter] { press_ctrl_chord(letter); }, prefix_sounds.size(), 1);
    EXPECT_FALSE(by_ctrl.speech.empty());
    EXPECT_EQ(by_chord.speech, by_ctrl.speech);
    std::vector<std::string> sounds = prefix_sounds;
    sounds.insert(sounds.end(), by_ctrl.sounds.begin(), by_ctrl.sounds.end());
    EXPECT_EQ(by_chord.sounds, sounds);
    EXPECT_EQ(by_chord.value, by_ctrl.value);
    EXPECT_EQ(by_chord.selection, by_ctrl.selection);
    EXPECT_EQ(by_chord.clipboard, by_ctrl.clipboard);
    EXPECT_EQ(by_chord.echo_mode, by_ctrl.echo_mode);
}

inline void expect_chord_refused(char letter, const KeysFromStart& after,
                                 const std::vector<std::string>& prefix_sounds) {
    SCOPED_TRACE(std::string("the Ctrl chord of ") + letter);
    const AfterKeys start = after([] {}, 0, 0);
    const AfterKeys refused = after([letter] { press_ctrl_chord(letter); }, prefix_sounds.size() + 1, 0);
    std::vector<std::string> sounds = prefix_sounds;
    sounds.push_back("SOUND 290/100/5");
    EXPECT_EQ(refused.sounds, sounds);
    EXPECT_EQ(refused.speech, std::vector<std::string>{});
    EXPECT_EQ(refused.value, start.value);
    EXPECT_EQ(refused.selection, start.selection);
}

// What the start of every case shares: a text on the clipboard, the echo of
// characters, and a toggle that the last one does not hold back.
inline void start_ctrl_key_case(Keyboard& keyboard, TestClipboard& clipboard) {
    clipboard.content = wxString("42");
    keyboard.set_key_echo_mode("voice");
    keyboard.set_last_toggle_time(0);
}

// The Ctrl keys every text control answers itself, by the keyboard and by
// the chord: select all, copy and cut (of a selection made at the start:
// `selected` tells the start), paste and the echo.
inline void expect_own_ctrl_keys_by_chord(bool& selected, const KeysFromStart& after,
                                          const std::vector<std::string>& prefix_sounds) {
    for (const auto& [letter, with_selection] :
         {std::pair{'a', false}, {'c', true}, {'x', true}, {'v', false}, {'e', false}}) {
        selected = with_selection;
        expect_chord_as_ctrl(letter, after, prefix_sounds);
    }
    selected = false;
}

// The box is answered with Cancel.
inline void expect_ctrl_chord_opens(char letter, const std::string& title) {
    SCOPED_TRACE(std::string("the Ctrl chord of ") + letter);
    ModalAnswerer answerer(wxID_CANCEL);
    press_ctrl_chord(letter);
    ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
    EXPECT_EQ(answerer.seen()[0].title, title);
}

}  // namespace tolvan::testing
