#pragma once
// What the window's own menu bar says while its menus are open. The
// toolkit reports one key's effects as several changes (a menu closes,
// another opens, an item is highlighted); they are gathered and said as
// one utterance once the key has been dealt with, in the spoken
// application menu's words.
#include <string>

namespace tolvan {

class MenuBarSpeech {
public:
    // A menu of the bar opened ("File, Submenu"); the first of a visit to
    // the bar is introduced as the application menu is ("Main menu").
    void menu_opened(std::string title_text);
    // The item now current ("Open program, Ctrl+O", "Cut, Ctrl+X,
    // unavailable"); outside a visit to the bar it says nothing.
    void item_highlighted(std::string item_text);
    // Left out of a submenu: its item ("Keyboard echo, Submenu") is
    // current again.
    void submenu_left(std::string parent_item_text);
    // The changes gathered since the last call as one utterance; empty:
    // nothing to say.
    std::string take_utterance();
    // Every menu closed: what was gathered is dropped. True when a visit
    // to the bar ended (the closing is to be announced).
    bool menus_closed();
    bool is_open() const { return open_; }

private:
    bool open_ = false;
    bool introduce_ = false;
    std::string title_;
    std::string item_;
};

// The row that Up (step -1) or Down (step 1) makes current in a menu of
// `row_count` rows, disabled ones included, wrapping around as the
// toolkit's menus do; from -1 (no row) Down gives the first, Up the last.
// -1 for an empty menu.
long next_menu_row(long from, int step, long row_count);

}  // namespace tolvan
