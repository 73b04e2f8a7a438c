// The application menu's texts: the shortcut taken from an item's full
// label, the spoken item text and the list row.
#include "dialogs/logic/menu_tree.h"

#include <gtest/gtest.h>

#include "language/lang.h"

namespace tolvan {
namespace {

// Every ampersand goes, even both of a doubled one, which is why two blanks are left in "Save
// quit". The mnemonic lookup in the next test reads "&&" differently, so the two functions cannot
// share one simple scan.
TEST(MenuTreeTest, TitleLosesEveryMnemonicMarker) {
    EXPECT_EQ(menu_title_label("&File"), "File");
    EXPECT_EQ(menu_title_label("&Save && &quit"), "Save  quit");
    EXPECT_EQ(menu_title_label("Help"), "Help");
    EXPECT_EQ(menu_title_label(""), "");
}

// The result is a string and not a char because the letter can take several bytes in UTF-8. A
// marker with nothing behind it counts as no mnemonic and gives an empty string.
TEST(MenuTreeTest, MnemonicIsTheLetterAfterTheFirstMarker) {
    EXPECT_EQ(menu_title_mnemonic("&File"), "F");
    EXPECT_EQ(menu_title_mnemonic("A&yuda"), "y");
    EXPECT_EQ(menu_title_mnemonic("&Ladění"), "L");
    EXPECT_EQ(menu_title_mnemonic("&Čas"), "Č");  // a whole character, not a byte
    EXPECT_EQ(menu_title_mnemonic("Save && &quit"), "q");  // "&&" is an ampersand
    EXPECT_EQ(menu_title_mnemonic("Save && quit"), "");
    EXPECT_EQ(menu_title_mnemonic("Help"), "");
    EXPECT_EQ(menu_title_mnemonic("Help&"), "");
    EXPECT_EQ(menu_title_mnemonic(""), "");
}

// The shortcut is what remains once the clean label is removed and the ends are trimmed, the tab
// included: "Go Go\tF5" without both "Go" is a blank, a tab and "F5", which trims to "F5". The tab
// is not used as a split point, as the "&Open" row shows: its marker stays in front of the tab.
TEST(MenuTreeTest, ShortcutIsTheFullLabelWithoutTheCleanLabel) {
    struct Case {
        std::string full, clean, shortcut;
    };
    const Case cases[] = {
        {"Open program\tCtrl+O", "Open program", "Ctrl+O"},
        {"Save program as\tCtrl+Shift+S", "Save program as", "Ctrl+Shift+S"},
        {"Clear memory", "Clear memory", ""},          // no accelerator
        {"Keyboard echo", "Keyboard echo", ""},        // a submenu
        {"Run program\t F1 ", "Run program", "F1"},    // trimmed at both ends
        {"Otevřít program\tCtrl+O", "Otevřít program", "Ctrl+O"},
        {"&Open\tCtrl+O", "Open", "&\tCtrl+O"},         // markers stay: only the clean label goes
        {"Go Go\tF5", "Go", "F5"},                      // every occurrence goes
        {"\tAlt+F4", "", "Alt+F4"},                     // an empty label removes nothing
    };
    // Submenus and items without an accelerator have equal full and clean labels, so nothing
    // remains and the shortcut is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(menu_item_shortcut(c.full, c.clean), c.shortcut);
    }
}

// The spoken text joins up to four parts with commas in a fixed order: label, shortcut, the
// submenu word, the unavailable word. Empty parts leave no stray comma.
TEST(MenuTreeTest, SpokenTextAndRowOfANode) {
    set_language("en");
    struct Case {
        MenuNode node;
        std::string spoken, row;
    };
    // The two flags after the number stand for a submenu and for an enabled item. The row text
    // ignores both and shows just the label, with a shortcut in parentheses if there is one; the
    // number appears in neither text.
    const Case cases[] = {
        {{"File", "", 0, true, true, {}}, "File, Submenu", "File"},
        {{"Open program", "Ctrl+O", 5, false, true, {}}, "Open program, Ctrl+O", "Open program (Ctrl+O)"},
        {{"Keyboard echo", "", 6, true, true, {}}, "Keyboard echo, Submenu", "Keyboard echo"},
        {{"Cut", "Ctrl+X", 7, false, false, {}}, "Cut, Ctrl+X, unavailable", "Cut (Ctrl+X)"},
        {{"Clear memory", "", 8, false, true, {}}, "Clear memory", "Clear memory"},
        {{"Old", "", 9, true, false, {}}, "Old, Submenu, unavailable", "Old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node.label);
        EXPECT_EQ(menu_item_text(c.node), c.spoken);
        EXPECT_EQ(menu_display_text(c.node), c.row);
    }
}

// The index is signed, so -1 can be passed for no selection. It gives an empty text, as does an
// index equal to the level's size, which for an empty level is already 0.
TEST(MenuTreeTest, ItemTextOutsideTheLevelIsEmpty) {
    set_language("en");
    const std::vector<MenuNode> level = {{"Open program", "Ctrl+O", 1, false, true, {}},
                                         {"Exit", "Alt+F4", 2, false, true, {}}};
    EXPECT_EQ(menu_item_text(level, -1), "");
    EXPECT_EQ(menu_item_text(level, 0), "Open program, Ctrl+O");
    EXPECT_EQ(menu_item_text(level, 1), "Exit, Alt+F4");
    EXPECT_EQ(menu_item_text(level, 2), "");
    EXPECT_EQ(menu_item_text(std::vector<MenuNode>{}, 0), "");
}

}  // namespace
}  // namespace tolvan
