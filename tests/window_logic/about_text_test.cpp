// The About box's words: five lines in the box, one spoken sentence with
// "Press Enter." that the box does not show, in the interface language.
#include "app/logic/about_text.h"

#include <gtest/gtest.h>

#include "language/lang.h"
#include "language/support/built_catalogs.h"

namespace tolvan {
namespace {

// Builds the About texts once for each language from compiled catalogs and compares the box and
// the spoken sentence in full. The locale directory and the language are global, so the order
// matters: save the directory, point it at the test catalogs, switch the language, build, switch
// back.
TEST(AboutTextTest, BoxAndSpeechInEnglishAndCzech) {
    // Comes before any global setting is changed, so leaving the test here needs nothing restored.
    ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
    const std::string saved_dir = get_locale_dir();
    set_locale_dir_for_tests(test::built_locales_dir().string());
    struct Case {
        const char* language;
        // Handed to about_texts already translated; the other words must come from the catalog.
        const char* name;
        const char* box;
        const char* spoken;
    };
    const Case cases[] = {
        {"en", "Tolvan Basic Interpreter",
         "Tolvan Basic Interpreter\n\nVersion 2.0\nCopyright 2026 Tolvan BASIC project\n"
         "Made for blind and partially sighted programmers",
         "About: Tolvan Basic Interpreter. Version 2.0. Copyright 2026 Tolvan BASIC project. "
         "Made for blind and partially sighted programmers. Press Enter."},
        {"cs", "Překladač Tolvan Basicu",
         "Překladač Tolvan Basicu\n\nVerze 2.0\nCopyright 2026 Tolvan BASIC project\n"
         "Vytvořeno pro nevidomé a slabozraké programátory",
         "O aplikaci: Překladač Tolvan Basicu. Verze 2.0. Copyright 2026 Tolvan BASIC project. "
         "Vytvořeno pro nevidomé a slabozraké programátory. Stiskněte Enter."},
    };
    for (const Case& c : cases) {
        set_language(c.language);
        const AboutTexts texts = about_texts(c.name, "2.0");
        // Back to English before the comparisons, so no case leaves its language set for later
        // tests.
        set_language("en");
        EXPECT_EQ(texts.box, c.box) << c.language;
        EXPECT_EQ(texts.spoken, c.spoken) << c.language;
    }
    set_locale_dir_for_tests(saved_dir);
}

}  // namespace
}  // namespace tolvan
