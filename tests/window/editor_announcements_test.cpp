// The editor's announcements as heard at the queues: the character at the
// caret (with the single click after a line's last character only when its
// speech ran out undisturbed and the caret stayed), the word that begins at
// the caret, and the current row with the breakpoint tones.
#include <thread>

#include "window/support/editor_speech_fixture.h"

namespace tolvan::testing {
namespace {

const std::string kEdge = "CLICK 2";
const std::string kNewLine = "SOUND 123:155:185/150/2";

class EditorAnnouncementsTest : public EditorSpeechFixture {
protected:
    // A plain function, not a member pointer: UBSan reports a call through
    // a member pointer of a non-polymorphic class as a misaligned load.
    Heard announce(void (*routine)(EditorCommands&), long caret, std::size_t sounds, std::size_t speech) {
        frame->editor->SetInsertionPoint(caret);
        const std::size_t from = mark();
        routine(frame->editor_commands());
        return heard_since(from, sounds, speech);
    }
    // Waits, without running the GUI thread's events, until a worker took `request`.
    bool taken_without_pumping(std::size_t from, const std::string& request) {
        for (int i = 0; i < 500; ++i) {
            if (requested_since(from, request)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

struct AnnounceCase {
    const char* what;
    long caret;
    std::vector<std::string> sounds;
    std::vector<std::string> speech;
};

TEST_F(EditorAnnouncementsTest, CharacterAtTheCaret) {
    open_editor();
    put("10 Ab(\n\nc", 0);
    const AnnounceCase cases[] = {
        {"a digit in mid-line", 0, {}, {"SPEAK_PURGE 1"}},
        {"an upper-case letter as itself", 3, {}, {"SPEAK_PURGE A"}},
        {"a lower-case letter as itself", 4, {}, {"SPEAK_PURGE b"}},
        {"a blank by its name", 2, {}, {"SPEAK_PURGE " + name(" ")}},
        {"the last of a line, then one click", 5, {kEdge}, {"SPEAK_PURGE_WITH_HANDLE " + name("(")}},
        {"a line end", 6, {kNewLine}, {}},
        {"an empty line", 7, {kNewLine}, {}},
        {"the last of the text, then one click", 8, {kEdge}, {"SPEAK_PURGE_WITH_HANDLE c"}},
        {"the end of the text: two clicks", 9, {kEdge, kEdge}, {}},
    };
    for (const AnnounceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Heard heard = announce([](EditorCommands& e) { e.announce_editor_char_at_cursor(); }, c.caret, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
    }
}

TEST_F(EditorAnnouncementsTest, TheClickAfterTheLastCharacterOnlyWhenNothingCameBetween) {
    open_editor();
    put("10 AB\n20 C", 4);
    const std::string b = "SPEAK_PURGE_WITH_HANDLE B";
    // `clicks` is how many are waited for: a click that comes late under
    // load must not be counted in the next case.
    const auto click_after = [&](const std::function<void()>& between, std::size_t clicks = 0) {
        frame->editor->SetInsertionPoint(4);
        const std::size_t from = mark();
        frame->editor_commands().announce_editor_char_at_cursor();
        between();
        const Heard heard = heard_since(from, clicks, 1);
        return std::count(heard.sounds.begin(), heard.sounds.end(), kEdge);
    };
    EXPECT_EQ(click_after([] {}, 1), 1) << "undisturbed";
    EXPECT_EQ(click_after([&] { frame->editor->SetInsertionPoint(2); }), 0) << "the caret moved";
    EXPECT_EQ(click_after([&] {
                  frame->editor->SetInsertionPoint(3);
                  frame->editor_commands().announce_editor_char_at_cursor();  // A, in mid-line
                  frame->editor->SetInsertionPoint(4);      // back where B was spoken
              }),
              0)
        << "a character in mid-line";
    EXPECT_EQ(click_after([&] {
                  // Another purge speech taken by the worker before B's end is seen here.
                  const std::size_t from = mark();
                  frame->speak("other");
                  ASSERT_TRUE(taken_without_pumping(from, "SPEAK_PURGE other"));
              }),
              0)
        << "another purge speech";
    // A later request has a flag of its own: the cut-off one does not silence it.
    EXPECT_EQ(click_after([] {}, 1), 1) << "undisturbed again";
}

TEST_F(EditorAnnouncementsTest, WordThatBeginsAtTheCaret) {
    open_editor();
    put("10 PRINT (X1);\t\"\n", 0);
    const AnnounceCase cases[] = {
        {"the line number", 0, {}, {"SPEAK_PURGE 10"}},
        {"a blank", 2, {}, {"SPEAK_PURGE space"}},
        {"from the I of PRINT", 5, {}, {"SPEAK_PURGE INT"}},
        {"a bracket by its name", 9, {}, {"SPEAK_PURGE " + name("(")}},
        {"letters and digits together", 10, {}, {"SPEAK_PURGE X1"}},
        {"a tab", 14, {}, {"SPEAK_PURGE space"}},
        {"a line end", 16, {kNewLine}, {}},
        {"the end of the text", 17, {kEdge, kEdge}, {}},
    };
    for (const AnnounceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Heard heard = announce([](EditorCommands& e) { e.announce_editor_word_at_cursor(); }, c.caret, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
    }
}

TEST_F(EditorAnnouncementsTest, CurrentLineWithTheBreakpointTones) {
    open_editor();
    put("10 PRINT 1\n\n   \n0020 GOTO 10\n30 END", 0);
    const std::string tones = "SOUND_THEN_TTS 500:700/100/3 ";
    struct Case {
        const char* what;
        long caret;
        std::vector<std::string> sounds;
        std::vector<std::string> speech;
    };
    const Case without[] = {
        {"no breakpoints: no tones", 4, {}, {"SPEAK_PURGE 10 PRINT 1"}},
        {"an empty row", 11, {}, {"SPEAK_PURGE Blank"}},
        {"blanks only are spoken", 12, {}, {"SPEAK_PURGE    "}},
    };
    for (const Case& c : without) {
        SCOPED_TRACE(c.what);
        const Heard heard = announce([](EditorCommands& e) { e.announce_editor_current_line(); }, c.caret, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
    }
    frame->runs().interpreter()->add_breakpoint(20);
    frame->runs().interpreter()->add_breakpoint(10);
    const Case with[] = {
        {"a marked line", 4, {tones + "10 PRINT 1"}, {"SPEAK_PURGE 10 PRINT 1"}},
        {"leading zeros", 20, {tones + "0020 GOTO 10"}, {"SPEAK_PURGE 0020 GOTO 10"}},
        {"an unmarked line", 30, {}, {"SPEAK_PURGE 30 END"}},
    };
    for (const Case& c : with) {
        SCOPED_TRACE(c.what);
        const Heard heard = announce([](EditorCommands& e) { e.announce_editor_current_line(); }, c.caret, c.sounds.size(), c.speech.size());
        EXPECT_EQ(heard.sounds, c.sounds);
        EXPECT_EQ(heard.speech, c.speech);
    }
    EXPECT_TRUE(frame->editor_commands().is_breakpoint_line_start(20, 3));
    EXPECT_FALSE(frame->editor_commands().is_breakpoint_line_start(20, 4)) << "a row that is not the line's first";
}

}  // namespace
}  // namespace tolvan::testing
