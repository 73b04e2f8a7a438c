// What the menu bar's voice says for the toolkit's reports of one key, and
// the row Up and Down make current when disabled rows count too.
#include "app/logic/menu_bar_speech.h"

#include <gtest/gtest.h>

#include "language/lang.h"

namespace tolvan {
namespace {

TEST(MenuBarSpeechTest, OneKeysReportsBecomeOneUtterance) {
    set_language("en");
    MenuBarSpeech speech;
    EXPECT_FALSE(speech.is_open());
    // Outside a visit nothing is gathered.
    speech.item_highlighted("Open program, Ctrl+O");
    speech.submenu_left("Keyboard echo, Submenu");
    EXPECT_EQ(speech.take_utterance(), "");

    // Opening: introduced, then the menu, then its highlighted item.
    speech.menu_opened("File, Submenu");
    speech.item_highlighted("Open program, Ctrl+O");
    EXPECT_TRUE(speech.is_open());
    EXPECT_EQ(speech.take_utterance(), "Main menu. File, Submenu. Open program, Ctrl+O");
    EXPECT_EQ(speech.take_utterance(), "");
    // The last highlight of a key is the one said.
    speech.item_highlighted("Keyboard echo, Submenu");
    speech.item_highlighted("Keyboard type, Submenu");
    EXPECT_EQ(speech.take_utterance(), "Keyboard type, Submenu");
    // Another menu of the same visit: no introduction; a menu opened after
    // a highlight drops that highlight (it was in the menu that closed).
    speech.item_highlighted("Save program, Ctrl+S");
    speech.menu_opened("Editor, Submenu");
    EXPECT_EQ(speech.take_utterance(), "Editor, Submenu");
    speech.item_highlighted("Characters");
    speech.submenu_left("Keyboard echo, Submenu");
    EXPECT_EQ(speech.take_utterance(), "Keyboard echo, Submenu");

    // Closing drops what was gathered and reports the end once.
    speech.item_highlighted("Exit, Alt+F4");
    EXPECT_TRUE(speech.menus_closed());
    EXPECT_FALSE(speech.is_open());
    EXPECT_EQ(speech.take_utterance(), "");
    EXPECT_FALSE(speech.menus_closed());
    // The next visit is introduced again.
    speech.menu_opened("Help, Submenu");
    EXPECT_EQ(speech.take_utterance(), "Main menu. Help, Submenu");
}

TEST(MenuBarSpeechTest, UpAndDownGoRoundEveryRow) {
    struct Case {
        long from;
        int step;
        long rows;
        long expected;
    };
    const Case cases[] = {
        {-1, 1, 4, 0},  {-1, -1, 4, 3},  // nothing current yet
        {0, 1, 4, 1},   {2, 1, 4, 3},    {3, 1, 4, 0},  // around the end
        {3, -1, 4, 2},  {0, -1, 4, 3},                  // around the top
        {0, 1, 1, 0},   {0, -1, 1, 0},                  // one row
        {7, 1, 4, 0},   {7, -1, 4, 3},                  // a row gone: as if none
        {-1, 1, 0, -1}, {0, -1, 0, -1},                 // an empty menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.step) + " of " + std::to_string(c.rows));
        EXPECT_EQ(next_menu_row(c.from, c.step, c.rows), c.expected);
    }
}

}  // namespace
}  // namespace tolvan
