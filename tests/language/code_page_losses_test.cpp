// The letters a tokenized file cannot hold, line by line, and the text that
// names them.
#include "language/code_page_losses.h"

#include <gtest/gtest.h>

#include "language/basic_line.h"
#include "language/lang.h"
#include "support/built_catalogs.h"

namespace tolvan {
namespace {

TEST(CodePageLosses, EachLineNamesTheLettersTheCodePageLacks) {
    struct Case {
        const char* program;
        std::string described;
    };
    const Case cases[] = {
        {"10 REM PEQUEÑOS", "line 10: Ñ"},
        // Czech, Slovak and the other letters of the code page are kept.
        {"10 PRINT \"žluťoučký kůň ľúbi ô ä ß ±\"", ""},
        // Each letter once, in order of first use; strings, comments and names alike.
        {"20 PRINT \"¿Qué?\": REM ¡año! ¿ ñ\n30 A=1", "line 20: ¿, ¡, ñ"},
        {"10 A$=\"Ñu\"\n20 PRINT \"€\"\n30 PRINT \"ok\"", "line 10: Ñ; line 20: €"},
        {"10 PRINT \"ü é\"", ""},
        {"", ""},
        // Past five lines only the count of the rest.
        {"1 REM ñ\n2 REM ñ\n3 REM ñ\n4 REM ñ\n5 REM ñ\n6 REM ñ\n7 REM ¿",
         "line 1: ñ; line 2: ñ; line 3: ñ; line 4: ñ; line 5: ñ; and 2 more lines"},
        {"1 REM ñ\n2 REM ñ\n3 REM ñ\n4 REM ñ\n5 REM ñ\n6 REM ñ", "line 1: ñ; line 2: ñ; line 3: ñ; line 4: ñ; line 5: ñ; and 1 more line"},
    };
    set_language("en");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::vector<TolvanBasicLine> lines = text_to_lines(c.program);
        const std::vector<LineLetterLoss> losses = code_page_losses(lines);
        EXPECT_EQ(describe_code_page_losses(losses), c.described);
        EXPECT_EQ(losses.empty(), c.described.empty());
        // The interpreter's program holds the same lines by number.
        std::map<std::int64_t, TolvanBasicLine> by_number;
        for (const TolvanBasicLine& line : lines) by_number[line.line_number.value_or(0)] = line;
        EXPECT_EQ(describe_code_page_losses(code_page_losses(by_number)), c.described);
    }
}

TEST(CodePageLosses, ALineReadFromATokenizedFileKeepsItsBytes) {
    TolvanBasicLine line = text_to_lines("10 REM Ñ").front();
    EXPECT_EQ(letters_lost_in_line(line), U"Ñ");
    line.raw_line = std::string("\x8f", 1);
    EXPECT_TRUE(letters_lost_in_line(line).empty());
}

TEST(CodePageLosses, TheDescriptionIsInTheInterfaceLanguage) {
    ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
    const std::string saved_dir = get_locale_dir();
    set_locale_dir_for_tests(test::built_locales_dir().string());
    const std::vector<LineLetterLoss> losses = code_page_losses(text_to_lines("10 REM Ñ\n20 REM ¿"));
    set_language("es");
    EXPECT_EQ(describe_code_page_losses(losses), "línea 10: Ñ; línea 20: ¿");
    set_language("cs");
    EXPECT_EQ(describe_code_page_losses(losses), "řádek 10: Ñ; řádek 20: ¿");
    set_locale_dir_for_tests(saved_dir);
    set_language("en");
}

}  // namespace
}  // namespace tolvan
