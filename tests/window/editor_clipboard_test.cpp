// The editor's clipboard and block commands as a user hears them: the count
// rule at 100 and 101 characters with the raw text, CR LF pasted as one line
// end, a clipboard that refuses the text, the block kept until a new start
// or a cut, the selection read out, Shift moves spoken by difference, and
// the caret each selecting command leaves, as F2 and the keys find it.
#include <functional>

#include "app/main_menu.h"
#include "window/support/editor_speech_fixture.h"

namespace tolvan::testing {
namespace {

const std::string kInvalidKey = "SOUND 290/100/5";

class EditorClipboardTest : public EditorSpeechFixture {};

TEST_F(EditorClipboardTest, CountRuleAtOneHundredAndOneHundredAndOneCharacters) {
    open_editor();
    const std::string hundred(100, 'x'), more(101, 'y');
    struct Command {
        MenuCommand id;
        std::string whole, counted;
    } commands[] = {
        {MenuCommand::copy, "Copied, ", "Copied, 101 characters."},
        {MenuCommand::cut, "Cut, ", "Cut 101 characters."},
    };
    for (const Command& c : commands) {
        for (const std::string& text : {hundred, more}) {
            SCOPED_TRACE(c.whole + std::to_string(text.size()));
            put(text + "\n20 END", 0);
            frame->editor->SetSelection(0, static_cast<long>(text.size()));
            const std::string expected = text.size() > 100 ? c.counted : c.whole + text;
            EXPECT_EQ(said_by(frame->menu().id(c.id)), std::vector<std::string>{"SPEAK_PURGE " + expected});
            EXPECT_EQ(clipboard->content->utf8_string(), text);
        }
    }
    // Select all and paste count the same way.
    for (const std::string& text : {hundred, more}) {
        put(text, 0);
        const std::string all = text.size() > 100 ? "Selected 101 characters." : "Selected " + text;
        EXPECT_EQ(said_by(frame->menu().id(MenuCommand::select_all)), std::vector<std::string>{"SPEAK_PURGE " + all});
        EXPECT_EQ(selection(), std::make_pair(0L, static_cast<long>(text.size())));
        EXPECT_EQ(remembered(), selection());
        put("", 0);
        clipboard->content = wxString(text);
        const std::string pasted = text.size() > 100 ? "Pasted, 101 characters." : "Pasted, " + text;
        EXPECT_EQ(said_by(frame->menu().id(MenuCommand::paste)), std::vector<std::string>{"SPEAK_PURGE " + pasted});
        EXPECT_EQ(value(), text);
    }
}

TEST_F(EditorClipboardTest, OneCharacterIsSpokenRawNotByItsName) {
    open_editor();
    put("10 (", 3);
    ASSERT_NE(name("("), "(");  // the map has a name the messages must not use
    frame->editor->SetSelection(3, 4);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::copy)), std::vector<std::string>{"SPEAK_PURGE Copied, ("});
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_selection)), std::vector<std::string>{"SPEAK_PURGE ("});
}

TEST_F(EditorClipboardTest, CutRemovesTheSelectionAndPasteReplacesOne) {
    open_editor();
    put("10 PRINT 1\n20 END", 3);
    frame->editor->SetSelection(3, 9);
    frame->editor_commands().remember_selection(3, 9);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::cut)), std::vector<std::string>{"SPEAK_PURGE Cut, PRINT "});
    EXPECT_EQ(value(), "10 1\n20 END");
    EXPECT_EQ(remembered(), std::make_pair(-1L, -1L));
    // Paste over a selection replaces it; the caret ends after the text.
    frame->editor->SetSelection(3, 4);
    frame->editor_commands().remember_selection(3, 4);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::paste)), std::vector<std::string>{"SPEAK_PURGE Pasted, PRINT "});
    EXPECT_EQ(value(), "10 PRINT \n20 END");
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 9);
    EXPECT_EQ(remembered(), std::make_pair(-1L, -1L));
    // Nothing selected: cut and copy are silent and change nothing.
    clipboard->content = wxString("kept");
    for (int id : {frame->menu().id(MenuCommand::cut), frame->menu().id(MenuCommand::copy)}) {
        const std::size_t from = mark();
        menu(id);
        const Heard heard = heard_since(from, 0, 0);
        EXPECT_TRUE(heard.speech.empty());
        EXPECT_TRUE(heard.sounds.empty());
    }
    EXPECT_EQ(clipboard->content->utf8_string(), "kept");
    EXPECT_EQ(value(), "10 PRINT \n20 END");
}

TEST_F(EditorClipboardTest, PastedLineEndsBecomeOneLineFeedEach) {
    open_editor();
    put("", 0);
    clipboard->content = wxString::FromUTF8("10 A\r\n20 B\r30 C\r\n");
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::paste)), std::vector<std::string>{"SPEAK_PURGE Pasted, 10 A\n20 B\n30 C\n"});
    EXPECT_EQ(value(), "10 A\n20 B\n30 C\n");
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 15);
    // An empty clipboard text: nothing inserted, the message with nothing in it.
    clipboard->content = wxString();
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::paste)), std::vector<std::string>{"SPEAK_PURGE Pasted, "});
    EXPECT_EQ(value(), "10 A\n20 B\n30 C\n");
}

TEST_F(EditorClipboardTest, ARefusingClipboardKeepsTheTextAndAnswersWithTheInvalidKeyTone) {
    open_editor();
    put("10 PRINT", 0);
    clipboard->refuse = true;
    const std::size_t block_from = mark();
    frame->editor_commands().on_block_start();
    // Its own words come first, so that none of them is taken for a command's.
    EXPECT_EQ(heard_since(block_from, 0, 1).speech, std::vector<std::string>{"SPEAK_PURGE Block start."});
    for (int id : {frame->menu().id(MenuCommand::cut), frame->menu().id(MenuCommand::copy),
                   frame->menu().id(MenuCommand::paste)}) {
        SCOPED_TRACE(id);
        frame->editor->SetSelection(3, 8);
        const bool pasting = id == frame->menu().id(MenuCommand::paste);
        const std::size_t from = mark();
        menu(id);
        const Heard heard = heard_since(from, pasting ? 0 : 1, 0);
        EXPECT_TRUE(heard.speech.empty());
        // Paste finds nothing to read and stays silent.
        EXPECT_EQ(heard.sounds, pasting ? std::vector<std::string>{} : std::vector<std::string>{kInvalidKey});
        EXPECT_EQ(value(), "10 PRINT");
    }
    EXPECT_TRUE(frame->editor_commands().block_start().has_value());  // a failed cut keeps the block
}

TEST_F(EditorClipboardTest, BlockIsKeptUntilANewStartOrACut) {
    open_editor();
    const std::string text = "10 PRINT 1\n20 GOTO 10";
    put(text, 3);
    const std::string please = "SPEAK_PURGE Please set the block start using F12 first.";
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::block_end)), std::vector<std::string>{please});
    EXPECT_EQ(selection(), std::make_pair(3L, 3L));

    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::block_start)), std::vector<std::string>{"SPEAK_PURGE Block start."});
    struct Step {
        long caret;
        std::pair<long, long> selected;
        std::string said;
    } steps[] = {
        {8, {3, 8}, "Block end, 5 characters selected."},
        {13, {3, 13}, "Block end, 10 characters selected."},  // the start stays after a block end
        {0, {0, 3}, "Block end, 3 characters selected."},     // a caret before the start
        {3, {3, 3}, "Block end, 0 characters selected."},     // nothing selected
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caret);
        frame->editor->SetInsertionPoint(s.caret);
        EXPECT_EQ(said_by(frame->menu().id(MenuCommand::block_end)), std::vector<std::string>{"SPEAK_PURGE " + s.said});
        EXPECT_EQ(selection(), s.selected);
    }
    // Editing keeps the block; a new start moves it.
    frame->editor->SetInsertionPoint(0);
    frame->editor->WriteText("5 REM\n");
    frame->editor->SetInsertionPoint(11);
    said_by(frame->menu().id(MenuCommand::block_start));
    frame->editor->SetInsertionPoint(14);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::block_end)), std::vector<std::string>{"SPEAK_PURGE Block end, 3 characters selected."});
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_selection)), std::vector<std::string>{"SPEAK_PURGE INT"});
    // A cut forgets it.
    said_by(frame->menu().id(MenuCommand::cut));
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::block_end)), std::vector<std::string>{please});
}

TEST_F(EditorClipboardTest, ReadSelectionSpeaksEverythingOrSaysNothingIsSelected) {
    open_editor();
    std::string long_text;
    for (int i = 0; i < 50; ++i) long_text += "10 X\n";  // 250 characters
    put(long_text, 0);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_selection)), std::vector<std::string>{"SPEAK_PURGE No text selected."});
    frame->editor->SetSelection(0, 250);
    EXPECT_EQ(said_by(frame->menu().id(MenuCommand::read_selection)), std::vector<std::string>{"SPEAK_PURGE " + long_text});
}

TEST_F(EditorClipboardTest, ShiftMovesAfterTheCommandsSpeakOnlyTheChange) {
    open_editor();
    put("ABCDE", 0);
    const auto move = [&](long from, long to) {
        frame->editor->SetSelection(from, to);
        const std::size_t mark_at = mark();
        frame->editor_commands().handle_editor_selection_change();
        return heard_since(mark_at, 0, 1).speech;
    };
    said_by(frame->menu().id(MenuCommand::select_all));
    // After select all only what left the selection is spoken.
    EXPECT_EQ(move(0, 4), std::vector<std::string>{"SPEAK_PURGE " + name("E") + " not selected."});
    EXPECT_EQ(remembered(), std::make_pair(0L, 4L));
    EXPECT_EQ(move(0, 2), std::vector<std::string>{"SPEAK_PURGE CD not selected."});
    // After a cut the next Shift move is a new selection.
    said_by(frame->menu().id(MenuCommand::cut));
    ASSERT_EQ(value(), "CDE");
    EXPECT_EQ(move(0, 2), std::vector<std::string>{"SPEAK_PURGE CD selected."});
    EXPECT_EQ(move(0, 0), std::vector<std::string>{"SPEAK_PURGE CD unselected."});
    EXPECT_EQ(remembered(), std::make_pair(-1L, -1L));
    // Over 100 characters a new selection is counted.
    put(std::string(150, 'z'), 0);
    EXPECT_EQ(move(0, 150), std::vector<std::string>{"SPEAK_PURGE 150 characters selected."});
}

// F2 and Shift+Left, as the keys give them, after each command that leaves
// the caret somewhere: the control's caret is the one the user has.
TEST_F(EditorClipboardTest, F2AndShiftLeftGoFromTheCaretEachCommandLeft) {
    open_editor();
    const std::string text = "10 PRINT 1\n20 PRINT 2\n30 PRINT 3";
    const auto block = [&](long start, long end) {
        return [&, start, end] {
            put(text, start);
            said_by(frame->menu().id(MenuCommand::block_start));
            frame->editor->SetInsertionPoint(end);
            said_by(frame->menu().id(MenuCommand::block_end));
        };
    };
    const auto paste = [&](std::pair<long, long> over, const char* pasted) {
        return [&, over, pasted] {
            put(text, over.first);
            frame->editor->SetSelection(over.first, over.second);
            clipboard->content = wxString(pasted);
            said_by(frame->menu().id(MenuCommand::paste));
        };
    };
    struct Row {
        const char* what;
        std::function<void()> command;
        std::string position;    // what F2 says
        std::string shift_left;  // what Shift+Left says then
    };
    const Row rows[] = {
        {"block end after its start", block(0, 11), "Line 20, character 1", name("\n") + " not selected."},
        {"block end before its start", block(14, 3), "Line 10, character 4", name(" ") + " selected."},
        {"select all",
         [&] {
             put(text, 5);
             said_by(frame->menu().id(MenuCommand::select_all));
         },
         "Line 30, character 11", name("3") + " not selected."},
        {"find",
         [&] {
             put(text, 0);
             frame->editor_commands().set_search_text("print 2");
             said_by(frame->menu().id(MenuCommand::find_next));
         },
         "Line 20, character 4", name(" ") + " selected."},
        {"paste at the caret", paste({10, 10}, "X"), "Line 10, character 12", name("X") + " selected."},
        {"paste over a selection", paste({3, 8}, "GOTO"), "Line 10, character 8", name("O") + " selected."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.command();
        std::size_t from = mark();
        press_key(WXK_F2);
        EXPECT_EQ(heard_since(from, 0, 1).speech, std::vector<std::string>{"SPEAK_PURGE " + row.position});
        from = mark();
        press_key(WXK_LEFT, wxMOD_SHIFT);
        EXPECT_EQ(heard_since(from, 0, 1).speech, std::vector<std::string>{"SPEAK_PURGE " + row.shift_left});
    }
}

// A block made by keys: the caret stays at its end, F2 and Down go from
// there, a second block end reaches from the same start, and Left ends the
// block at its start.
TEST_F(EditorClipboardTest, TheCaretStaysAtTheBlockEnd) {
    open_editor();
    put("10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n40 END", 0);
    const auto said_after = [&](int key, int modifiers = 0, std::size_t sounds = 0) {
        const std::size_t from = mark();
        press_key(key, modifiers);
        return heard_since(from, sounds, 1).speech;
    };
    EXPECT_EQ(said_after(WXK_F12), std::vector<std::string>{"SPEAK_PURGE Block start."});
    said_after(WXK_DOWN);
    said_after(WXK_DOWN);
    EXPECT_EQ(said_after(WXK_F12, wxMOD_SHIFT), std::vector<std::string>{"SPEAK_PURGE Block end, 22 characters selected."});
    EXPECT_EQ(selection(), std::make_pair(0L, 22L));
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 22);
    EXPECT_EQ(said_after(WXK_F2), std::vector<std::string>{"SPEAK_PURGE Line 30, character 1"});
    // Down leaves the selection from the caret: to line 40.
    EXPECT_EQ(said_after(WXK_DOWN, 0, 1), std::vector<std::string>{"SPEAK_PURGE 40 END"});
    EXPECT_EQ(frame->editor->GetInsertionPoint(), 33);
    EXPECT_EQ(said_after(WXK_F12, wxMOD_SHIFT), std::vector<std::string>{"SPEAK_PURGE Block end, 33 characters selected."});
    EXPECT_EQ(said_after(WXK_F2), std::vector<std::string>{"SPEAK_PURGE Line 40, character 1"});
    // Left ends the selection at its start, as in a desktop editor, and
    // says what is there; F2 agrees.
    EXPECT_EQ(said_after(WXK_LEFT, 0, 1), std::vector<std::string>{"SPEAK_PURGE 1"});
    EXPECT_EQ(selection(), std::make_pair(0L, 0L));
    EXPECT_EQ(said_after(WXK_F2), std::vector<std::string>{"SPEAK_PURGE Line 10, character 1"});
}

}  // namespace
}  // namespace tolvan::testing
