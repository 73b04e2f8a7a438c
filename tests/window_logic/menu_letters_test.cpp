// The rule that gives a menu's items their letters.
#include <gtest/gtest.h>

#include "app/logic/menu_letters.h"

namespace tolvan {
namespace {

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
        {"only a to z", {"Čtení", "Ústí"}, {"Č&tení", "Ú&stí"}},
        {"an initial after a parenthesis", {"Open help", "Open (help)"}, {"&Open help", "Open (&help)"}},
        {"no free letter", {"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
        {"a label's own & doubled", {"Q&A"}, {"&Q&&A"}},
    };
    for (const auto& c : cases) EXPECT_EQ(with_menu_letters(c.labels), c.lettered) << c.what;
}

}  // namespace
}  // namespace tolvan
