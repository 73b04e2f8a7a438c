// FOR/NEXT pairing over whole programs: decided over the whole text, branch
// NEXTs only mark their loop, a NEXT of an outer loop names the innermost
// loop still open and closes everything above its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/support/row_findings.h"

namespace tolvan {
namespace {

struct Case {
    const char* program;
    std::vector<std::string> findings;
};

const char* const MISMATCH_J_I = "ERROR on line 30: Variable mismatch in FOR-NEXT: expected NEXT J, found NEXT I";

TEST(LoopPairingTest, PairsLoopsOverTheWholeProgram) {
    const Case cases[] = {
        {"10 FOR I=1 TO 3\n20 NEXT I", {}},
        {"10 FOR I=1 TO 3", {"1|ERROR on line 10: FOR without NEXT."}},
        // A bare NEXT closes the loop and silences every FOR without NEXT.
        {"10 FOR I=1 TO 3\n20 NEXT", {}},
        {"10 FOR I=1 TO 3\n20 FOR J=1 TO 3\n30 NEXT", {}},
        {"10 NEXT", {"1|ERROR on line 10: NEXT without FOR."}},
        {"10 FOR I=1 TO 3\n20 NEXT K",
         {"1|ERROR on line 10: FOR without NEXT.", "2|ERROR on line 20: NEXT without FOR."}},
        // A NEXT before the only FOR of its variable closes nothing and is fine.
        {"10 NEXT I\n20 FOR I=1 TO 3", {}},
        {"10 FOR I=1 TO 3\n20 FOR J=1 TO 3\n30 NEXT I\n40 NEXT J", {std::string("3|") + MISMATCH_J_I}},
        {"10 FOR I=1 TO 3\n20 FOR J=1 TO 3\n30 NEXT I",
         {"2|ERROR on line 20: FOR without NEXT.", std::string("3|") + MISMATCH_J_I}},
        // Closed in a branch: never expected, removed with its outer loop.
        {"10 FOR I=1 TO 3\n20 FOR J=1 TO 3\n30 IF I THEN NEXT J\n40 NEXT I", {}},
        {"10 FOR I=1 TO 3\n20 FOR J=1 TO 3\n30 IF I THEN NEXT J ELSE NEXT J\n40 NEXT I", {}},
        {"10 FOR I=1 TO 3\n20 FOR J=1 TO 3\n30 NEXT J, I", {}},
        {"10 FOR I=1 TO 3\n20 FOR I=1 TO 5\n30 NEXT I", {}},
        {"10 FOR COUNT=1 TO 3\n20 NEXT CO", {}},
        // One message per line, however many unknown variables it names.
        {"10 NEXT A, B\n20 FOR I=1 TO 2\n30 NEXT I", {"1|ERROR on line 10: NEXT without FOR."}},
        // Closing J removes K too, so I is then the innermost loop.
        {"10 FOR I=1 TO 2\n20 FOR J=1 TO 2\n30 FOR K=1 TO 2\n40 NEXT J\n50 NEXT I",
         {"3|ERROR on line 30: FOR without NEXT.",
          "4|ERROR on line 40: Variable mismatch in FOR-NEXT: expected NEXT K, found NEXT J"}},
        // The innermost loop still open is named as its FOR writes it, the
        // closed one as the NEXT writes it.
        {"10 FOR Ib=1 TO 3\n20 FOR jj=1 TO 3\n30 FOR KK=1 TO 2\n40 IF IB THEN NEXT KK\n50 NEXT iB",
         {"2|ERROR on line 20: FOR without NEXT.",
          "5|ERROR on line 50: Variable mismatch in FOR-NEXT: expected NEXT jj, found NEXT iB"}},
        // A bare NEXT in a branch neither removes nor marks a loop.
        {"10 FOR I=1 TO 2\n20 FOR J=1 TO 2\n30 IF I THEN NEXT\n40 NEXT I",
         {"4|ERROR on line 40: Variable mismatch in FOR-NEXT: expected NEXT J, found NEXT I"}},
        // Check order is line order: the rows are written the other way round.
        {"20 NEXT I\n10 FOR I=1 TO 2\n15 FOR J=1 TO 2",
         {"1|ERROR on line 20: Variable mismatch in FOR-NEXT: expected NEXT J, found NEXT I",
          "3|ERROR on line 15: FOR without NEXT."}},
    };
    for (const Case& c : cases) EXPECT_EQ(test::row_findings(c.program), c.findings) << c.program;
}

}  // namespace
}  // namespace tolvan
