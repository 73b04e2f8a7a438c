// Lines whose expressions the checker's grammar takes but the interpreter's
// evaluators refuse for their form: the check reports them in the words of
// the run's error. Lines the interpreter runs get no finding from it, also
// where only the sandbox's values would make a comparison fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/check_issue.h"
#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/lang.h"

namespace tolvan {
namespace {

// What the run printed last, and how it ended.
struct RunOutcomeText {
    std::string last_output;
    std::string reason;
};

RunOutcomeText run_of(const std::string& program) {
    test::TestHost host;
    test::use_run_loop(host);
    host.add_input_answers({"Y"});
    const test::RunResult result = host.run_program(program);
    EXPECT_TRUE(result.finished) << program;
    const test::Recording recording = host.recording();
    return {recording.outputs.empty() ? std::string() : recording.outputs.back().text,
            host.interp().get_termination_reason().value_or("(none)")};
}

std::vector<std::string> checker_lines(const std::string& program) {
    std::vector<std::string> out;
    for (const CheckIssue& issue : check_program_text(program)) out.push_back(issue.text());
    return out;
}

struct RefusedCase {
    const char* program;
    const char* line;  // what the run prints, and the checker's only finding
};

TEST(EvaluatorRefusalsTest, ALineTheEvaluatorRefusesIsReportedInTheRunsWords) {
    set_language("en");
    const RefusedCase cases[] = {
        {"580 Q=20: Q1=25\n590 Q1=Q1-(Q<=21 AND Q1>21)",
         "ERROR on line 590: Expected ')', found '>' after parenthesized expression."},
        {"10 X=2\n25 IF (X=2 OR X=5 OR X=8)=0 THEN 100\n100 END",
         "ERROR on line 25: Error in logical expression: Expected ')', found 'None' after parenthesized expression."},
        {"10 PRINT (1<2<3)*5", "ERROR on line 10: Expected ')', found '<' after parenthesized expression."},
        {"10 B=2: C=0: A=(B>1 OR C>1)+1", "ERROR on line 10: Expected ')', found '>' after parenthesized expression."},
        {"10 A=1: B=1: POKE 100,(A=1 AND B=1)+2",
         "ERROR on line 10: Expected ')', found '=' after parenthesized expression."},
        {"10 A=1: B=2: ON (A=1 OR B=2)+2 GOTO 20,20\n20 END",
         "ERROR on line 10: Expected ')', found '=' after parenthesized expression."},
        // In a THEN part, and after a statement of its line that ran.
        {"10 A=2: B=2: IF 1 THEN PRINT (A>1 AND B>1)-1",
         "ERROR on line 10: Expected ')', found '>' after parenthesized expression."},
        {"10 A=1: B=-(A<=2 AND A>0)", "ERROR on line 10: Expected ')', found '>' after parenthesized expression."},
        // Statements that word the failure of an expression their own way.
        {"10 N=2: M=2: FOR I=1 TO (N>1 AND M>1)*3: NEXT I", "ERROR on line 10: Invalid syntax in FOR statement."},
        {"10 A=2: B=2: PRINT TAB((A>1 AND B>1)+5);1",
         "ERROR on line 10: Invalid argument for TAB."},
        {"10 A=2: B=2: PITCH (A>1 AND B>1)+50",
         "ERROR on line 10: Expected ')', found '>' after parenthesized expression."},
    };
    for (const RefusedCase& c : cases) {
        const RunOutcomeText run = run_of(c.program);
        EXPECT_EQ(run.last_output, c.line) << c.program;
        EXPECT_EQ(run.reason, "error") << c.program;
        EXPECT_EQ(checker_lines(c.program), std::vector<std::string>{c.line}) << c.program;
    }
}

// A DEF FN body is refused where it is written, as the checker judges the
// rest of a body; the run meets it at the call.
TEST(EvaluatorRefusalsTest, AFunctionBodyIsReportedOnItsDefinition) {
    set_language("en");
    const std::string program = "10 DEF FNA(X)=(X>1 AND X<5)*2\n20 PRINT FNA(3)";
    const std::string refusal = "Expected ')', found '<' after parenthesized expression.";
    EXPECT_EQ(run_of(program).last_output, "ERROR on line 20: " + refusal);
    EXPECT_EQ(checker_lines(program), std::vector<std::string>{"ERROR on line 10: " + refusal});
}

// Programs that run to their end: no finding at all. Comparisons in
// parentheses that the evaluators do take (a group of its own, one
// comparison per pair of parentheses), and comparisons that fail only for
// the sandbox's values.
TEST(EvaluatorRefusalsTest, ProgramsThatRunGetNoFinding) {
    set_language("en");
    const char* programs[] = {
        // A game's scoring: one comparison per pair of parentheses.
        "10 Q=18: Q1=22\n"
        "20 Q1=Q1-(Q<=21)*(Q1>21)\n"
        "30 IF (Q=18 OR Q=19) AND Q1>0 THEN PRINT \"STAND\"\n"
        "40 IF NOT (Q>21 OR Q1>21) THEN PRINT \"BOTH\" ELSE PRINT \"BUST\"\n"
        "50 W=-(Q>Q1)+(Q=Q1)*0\n"
        "60 PRINT W;(Q<Q1)\n"
        "70 END\n",
        // A group followed by THEN is a condition of its own.
        "10 X=5\n"
        "25 IF (X=2 OR X=5 OR X=8) THEN 100\n"
        "30 PRINT \"NO\"\n"
        "100 PRINT \"YES\";-(X=5);(X>2 AND X<9)\n",
        // Menus and strings.
        "10 DIM N$(3)\n"
        "20 FOR I=1 TO 3: READ N$(I): NEXT I\n"
        "30 INPUT \"Choice\";C$\n"
        "40 F=(C$=\"Y\")\n"
        "50 G=(LEN(C$)>0 AND LEFT$(C$,1)=\"Y\")\n"
        "60 IF (C$=\"Y\" OR C$=\"y\") THEN PRINT \"YES \";N$(1)+N$(2)\n"
        "70 PRINT MID$(N$(3),2,1);F;G\n"
        "80 DATA ALFA,BETA,GAMA\n",
        // A value the sandbox gives (an index below 0 with I at 1) fails the
        // comparison there; the run, with I at 5, takes it as a condition.
        "10 I=5: X=1: Y=1: DIM A(10)\n"
        "20 F=(X>0 AND Y>0) AND A(I-2)=0\n"
        "30 DEF FNS(V)=(V>0)*V+(V<0)*(-V)\n"
        "40 PRINT F;FNS(-4);ABS((X>0)*2)\n",
        // Sums, products, powers, functions and jumps.
        "10 S=0: FOR K=1 TO 10 STEP 2\n"
        "20 S=S+K^2/(K+1)-INT(K/3)*3\n"
        "30 NEXT K\n"
        "40 ON (S>0)+2 GOSUB 100,200\n"
        "50 PRINT STR$(S);CHR$(65);ASC(\"B\")\n"
        "60 END\n"
        "100 PRINT \"ONE\": RETURN\n"
        "200 PRINT \"TWO\": RETURN\n",
    };
    for (const char* program : programs) {
        const RunOutcomeText run = run_of(program);
        EXPECT_EQ(run.reason, "ended") << program << "\nlast output: " << run.last_output;
        EXPECT_EQ(run.last_output.find("ERROR"), std::string::npos) << program << "\n" << run.last_output;
        EXPECT_EQ(checker_lines(program), std::vector<std::string>{}) << program;
    }
}

}  // namespace
}  // namespace tolvan
