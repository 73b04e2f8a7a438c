/*
 * Derives label, mnemonic and shortcut from raw menu texts, and builds the spoken and shown forms
 * of a finished MenuNode. The functions work on plain strings and keep no state; a node's label
 * and shortcut must be filled in before its texts are built.
 */
#include "dialogs/logic/menu_tree.h"

#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string menu_title_label(const std::string& title) {
    std::string out;
    out.reserve(title.size());
    for (char c : title)
        if (c != '&') out += c;
    return out;
}

std::string menu_title_mnemonic(const std::string& title) {
    // The bound leaves a following byte to look at, so a "&" at the very end marks nothing.
    for (std::size_t i = 0; i + 1 < title.size(); ++i) {
        if (title[i] != '&') continue;
        if (title[i + 1] == '&') {
            // Both ampersands of a pair are passed over; otherwise the second one in "A&&B&c"
            // would mark "B" instead of "c".
            ++i;
            continue;
        }
        std::size_t pos = i + 1;
        char32_t cp = 0;
        // Reading a whole code point returns a non-ASCII letter with all its bytes.
        if (!next_code_point(title, pos, cp)) return {};
        return title.substr(i + 1, pos - i - 1);
    }
    return {};
}

std::string menu_item_shortcut(const std::string& full_label, const std::string& clean_label) {
    std::string rest = full_label;
    // An empty text is found at every position and erasing it removes nothing, so the loop would
    // never end. With "Open" removed, "Open\tCtrl+O" leaves "\tCtrl+O", trimmed to "Ctrl+O".
    if (!clean_label.empty()) {
        std::string::size_type at = 0;
        while ((at = rest.find(clean_label, at)) != std::string::npos) rest.erase(at, clean_label.size());
    }
    std::string::size_type begin = 0, end = rest.size();
    while (begin < end && is_blank(rest[begin])) ++begin;
    while (end > begin && is_blank(rest[end - 1])) --end;
    return rest.substr(begin, end - begin);
}

std::string menu_item_text(const MenuNode& node) {
    std::string text = node.label;
    if (!node.shortcut.empty()) text += ", " + node.shortcut;
    if (node.is_submenu) text += ", " + _("Submenu");
    if (!node.enabled) text += ", " + _("unavailable");
    return text;
}

std::string menu_item_text(const std::vector<MenuNode>& level, long index) {
    // The range is tested while the index is still signed, so -1 gives an empty text and is not
    // cast to a huge position.
    if (index < 0 || index >= static_cast<long>(level.size())) return {};
    return menu_item_text(level[static_cast<std::size_t>(index)]);
}

std::string menu_display_text(const MenuNode& node) {
    if (node.shortcut.empty()) return node.label;
    return node.label + " (" + node.shortcut + ")";
}

}  // namespace tolvan
