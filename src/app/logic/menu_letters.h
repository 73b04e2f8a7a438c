#pragma once
// The letters of a menu's items: each item of one menu gets a letter of its
// own, so that the letter chooses it while the menu is open. The first free
// initial of the label's words, an accented one taken as its plain letter
// (Š as s), else its first free letter a to z: letters every keyboard types.
#include <string>
#include <vector>

namespace tolvan {

// `labels` (translated, without "&") with "&" before each one's letter, in
// order; a label with no free letter gets none. A "&" of a label itself is
// doubled.
std::vector<std::string> with_menu_letters(const std::vector<std::string>& labels);

}  // namespace tolvan
