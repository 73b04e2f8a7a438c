// The run loop keeps its lines by position and looks them up again after a
// statement that may change the program: a POKE into the program image
// mid-run is seen by the lines that run after it.
#include <gtest/gtest.h>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/lang.h"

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

}  // namespace
}  // namespace tolvan
