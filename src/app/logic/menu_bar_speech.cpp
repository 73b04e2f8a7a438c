/*
 * Gathers menu changes in title_ and item_ until take_utterance() joins and clears them, so a
 * change is spoken once at most. Opening a menu drops the item gathered before it, and closing the
 * menus resets everything.
 */
#include "app/logic/menu_bar_speech.h"

#include "language/lang.h"

namespace tolvan {

void MenuBarSpeech::menu_opened(std::string title_text) {
    if (!open_) introduce_ = true;
    open_ = true;
    title_ = std::move(title_text);
    item_.clear();
}

void MenuBarSpeech::item_highlighted(std::string item_text) {
    if (open_) item_ = std::move(item_text);
}

void MenuBarSpeech::submenu_left(std::string parent_item_text) {
    if (open_) item_ = std::move(parent_item_text);
}

std::string MenuBarSpeech::take_utterance() {
    std::string text = introduce_ ? _("Main menu") : std::string();
    for (const std::string* part : {&title_, &item_}) {
        if (part->empty()) continue;
        if (!text.empty()) text += ". ";
        text += *part;
    }
    introduce_ = false;
    title_.clear();
    item_.clear();
    return text;
}

bool MenuBarSpeech::menus_closed() {
    const bool was_open = open_;
    open_ = false;
    introduce_ = false;
    title_.clear();
    item_.clear();
    return was_open;
}

long next_menu_row(long from, int step, long row_count) {
    if (row_count <= 0) return -1;
    if (from < 0 || from >= row_count) return step > 0 ? 0 : row_count - 1;
    // The second addition is needed because % keeps the sign of a negative number: Up from row 0
    // of 5 gives -1, then 4.
    return ((from + step) % row_count + row_count) % row_count;
}

}  // namespace tolvan
