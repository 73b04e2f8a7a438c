// What the check command says for the editor's text, and that the findings
// keep editor offsets of the text as it stands.
#include <gtest/gtest.h>

#include <string>

#include "editor/logic/program_check_outcome.h"
#include "language/lang.h"
#include "language/support/built_catalogs.h"

namespace tolvan {
namespace {

TEST(ProgramCheckOutcome, SentenceOrSummary) {
    set_language("en");
    const std::pair<std::string, std::string> cases[] = {
        {"", "Program is empty."},
        {"  \n\t\n  \r\n", "Program is empty."},
        {"10 PRINT 1\n20 END", "Program is OK."},
        {"10 GOTO 50", "Program contains 1 error."},
        {"10 PRINT CHR$(300)\n20 GOTO 60", "Program contains 2 errors."},
        // RUN refuses it: too large for memory.
        {"10 PRINT 1\n20 REM " + std::string(100000, 'x') + "\n30 END", "Program contains 1 error."},
    };
    for (const auto& [text, speech] : cases) EXPECT_EQ(check_editor_program(text).speech, speech) << text;
    EXPECT_TRUE(check_editor_program("10 PRINT 1").issues.empty());
}

TEST(ProgramCheckOutcome, PluralFormsOfTheCatalog) {
    ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
    const std::string saved_dir = get_locale_dir();
    set_locale_dir_for_tests(test::built_locales_dir().string());
    const struct {
        const char* language;
        int count;
        const char* speech;
    } cases[] = {
        {"cs", 1, "Program obsahuje 1 chybu."}, {"cs", 3, "Program obsahuje 3 chyby."},
        {"cs", 5, "Program obsahuje 5 chyb."},  {"es", 1, "El programa contiene 1 error."},
        {"es", 2, "El programa contiene 2 errores."},
    };
    for (const auto& c : cases) {
        std::string program;
        for (int i = 0; i < c.count; ++i) program += std::to_string(10 * (i + 1)) + " PRINT CHR$(300)\n";
        set_language(c.language);
        const std::string speech = check_editor_program(program).speech;
        set_language("en");
        EXPECT_EQ(speech, c.speech) << c.language << " " << c.count;
    }
    set_locale_dir_for_tests(saved_dir);
}

TEST(ProgramCheckOutcome, OffsetsFitTheUntrimmedText) {
    set_language("en");
    // Leading blank rows and a non-ASCII character before the finding: the
    // offset counts code points of the text as the editor holds it.
    const std::string text = "\n\n10 PRINT \"\xC5\xBEluv\"\n  20 GOTO 90\n";
    const ProgramCheckOutcome outcome = check_editor_program(text);
    ASSERT_EQ(outcome.issues.size(), 1u);
    EXPECT_EQ(outcome.issues[0].line_number, 20);
    EXPECT_EQ(outcome.issues[0].offset, 18);
    EXPECT_EQ(outcome.speech, "Program contains 1 error.");
}

}  // namespace
}  // namespace tolvan
