// The rule that gives a menu's items their letters.
#include <gtest/gtest.h>

#include "app/logic/menu_letters.h"

namespace tolvan {
namespace {

// Labels are served in order, and a letter once given is closed to later labels, whatever its case
// or accent. With "Cut" holding c, "Copy" falls back to o, and "Continue", finding c and o gone,
// gets n. Accents are folded for word initials, so "Štart" uses up s; inside a word accented
// letters are skipped, so "aščb" passes over š although s is free and takes b. When nothing is
// left, the label is returned without a marker.
TEST(MenuLetters, InitialsFirstThenAnyFreeLetterEachOnce) {
    const struct {
        const char* what;
        std::vector<std::string> labels;
        std::vector<std::string> lettered;
    } cases[] = {
        {"initials in order", {"Run program", "Pause program", "Load file"}, {"&Run program", "&Pause program", "&Load file"}},
        {"a later word's initial", {"Save program", "Save program as"}, {"&Save program", "Save &program as"}},
        {"any letter when every initial is taken", {"Cut", "Copy", "Continue"}, {"&Cut", "C&opy", "Co&ntinue"}},
        {"case does not count", {"cut", "Copy"}, {"&cut", "C&opy"}},
        {"an accented initial as its plain letter", {"Čtení", "Ústí"}, {"&Čtení", "&Ústí"}},
        {"Keyboard type (sk)", {"Štandardná", "Braillovská", "Automatická"}, {"&Štandardná", "&Braillovská", "&Automatická"}},
        {"Find next (sk)", {"Nájsť text", "Nájsť ďalší", "Nájsť predchádzajúci"},
         {"&Nájsť text", "Nájsť &ďalší", "Nájsť &predchádzajúci"}},
        {"Go to line (cs)", {"Přečíst vybraný text", "Najít text", "Přejít na číslo programového řádku"},
         {"&Přečíst vybraný text", "&Najít text", "Přejít na &číslo programového řádku"}},
        {"a plain initial and an accented one share a letter", {"Štart", "Stop"}, {"&Štart", "S&top"}},
        {"inside a word only a to z", {"ab", "ac", "aščb"}, {"&ab", "a&c", "ašč&b"}},
        {"an initial after a parenthesis", {"Open help", "Open (help)"}, {"&Open help", "Open (&help)"}},
        {"no free letter", {"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
        {"a label's own & doubled", {"Q&A"}, {"&Q&&A"}},
    };
    // The marker is compared in place, so the position of the chosen letter counts as well as the
    // letter.
    for (const auto& c : cases) EXPECT_EQ(with_menu_letters(c.labels), c.lettered) << c.what;
}

}  // namespace
}  // namespace tolvan
