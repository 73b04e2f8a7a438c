// The run loop keeps its lines by position and looks them up again after a
// statement that may change the program: a POKE into the program image
// mid-run is seen by the lines that run after it.
#include <gtest/gtest.h>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/basic_line.h"
#include "language/bas_format.h"
#include "language/lang.h"
#include "language/program_image.h"

namespace tolvan {
namespace {

TEST(RunLineLookupTest, AProgramChangedByItsOwnPokeRunsTheChangedLines) {
    set_language("en");
    // Line 10's bytes in the image are 96 20 31 from address 261: the POKE
    // turns its digit into a 7 before line 10 runs again.
    struct Case {
        const char* program;
        std::vector<std::string> outputs;
    };
    const Case cases[] = {
        {"10 PRINT 1\n20 POKE 263,55\n30 IF X=0 THEN X=1: GOTO 10", {" 1", " 7"}},
        {"10 PRINT 1\n20 IF X=0 THEN X=1: POKE 263,55: GOTO 10", {" 1", " 7"}},
        {"10 PRINT 1\n20 IF X=0 THEN X=1: POKE 263,55\n30 IF X=1 THEN X=2: GOTO 10", {" 1", " 7"}},
    };
    for (const Case& c : cases) {
        test::TestHost host;
        test::use_run_loop(host);
        const test::RunResult result = host.run_program(c.program);
        ASSERT_TRUE(result.finished) << c.program;
        EXPECT_FALSE(result.error) << c.program;
        EXPECT_EQ(test::output_texts(host.recording()), c.outputs) << c.program;
    }
}

TEST(RunLineLookupTest, ALineUnlinkedByAPokeIsReportedAsMissing) {
    set_language("en");
    // Line 10 points its record past line 20, to line 30: the program read
    // back has no line 20 where the run goes next.
    struct Case {
        std::string line_10;
        std::vector<std::string> outputs;
        const char* reason;
    };
    const Case cases[] = {
        {"10 POKE 257,", {"ERROR on line 20: Line 20 does not exist."}, "error"},
        {"10 ON ERROR GOTO 30: POKE 257,", {" 3"}, "ended"},
    };
    for (const Case& c : cases) {
        // Line 30's address depends on how many digits its low byte takes
        // in line 10: settle them first.
        std::string low_byte = "999";
        std::size_t address_of_30 = 0;
        for (;;) {
            address_of_30 = PROGRAM_RAM_BASE + 2 * BAS_RECORD_OVERHEAD +
                            line_token_bytes(text_to_lines(c.line_10 + low_byte).front()).size() +
                            line_token_bytes(text_to_lines("20 PRINT 2").front()).size();
            const std::string digits = std::to_string(address_of_30 & 0xFF);
            if (digits.size() == low_byte.size()) break;
            low_byte = std::string(digits.size(), '9');
        }
        ASSERT_LT(address_of_30, 512u);  // only the low byte changes
        const std::string program = c.line_10 + std::to_string(address_of_30 & 0xFF) + "\n20 PRINT 2\n30 PRINT 3";
        SCOPED_TRACE(program);

        test::TestHost host;
        test::use_run_loop(host);
        const test::RunResult result = host.run_program(program);
        ASSERT_TRUE(result.finished);
        EXPECT_FALSE(result.error) << *result.error;
        EXPECT_EQ(test::output_texts(host.recording()), c.outputs);
        EXPECT_EQ(host.interp().get_termination_reason(), c.reason);
        EXPECT_FALSE(host.interp().program_lines.count(20));
    }
}

}  // namespace
}  // namespace tolvan
