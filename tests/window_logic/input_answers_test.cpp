// INPUT's answers: the number rule, the comma split, the defaults and the
// prompt sequence, against a fake source of typed lines.
#include <gtest/gtest.h>

#include <deque>

#include "engine/interpreter.h"
#include "input/logic/input_answers.h"

namespace tolvan {
namespace {

TEST(InputAnswersTest, NumberRuleAgreesWithTheInterpretersConversion) {
    struct Case {
        const char* text;
        bool number;
    };
    // Refused texts sit close to accepted ones. One underscore between digits passes ("1_000"),
    // but a doubled or leading one fails. "1e3" passes, while "1e" has no digits after the
    // exponent mark. INF, nan and -Infinity pass in either case, but "infinit" is no whole word.
    // "" is not a number by this rule, although an empty part still answers a number variable with
    // "0" in the table further down.
    for (const Case& c : {Case{"7", true}, Case{"-.5", true}, Case{"1e3", true}, Case{"+2.", true},
                          Case{"1_000", true}, Case{"INF", true}, Case{"nan", true}, Case{"-Infinity", true},
                          Case{"2.5E-3", true}, Case{"0x10", false}, Case{"1e", false}, Case{".", false},
                          Case{"12a", false}, Case{"1__000", false}, Case{"_1", false}, Case{"1 000", false},
                          Case{"x", false}, Case{"\"5\"", false}, Case{"1.2.3", false}, Case{"infinit", false},
                          Case{"", false}}) {
        EXPECT_EQ(is_input_number(c.text), c.number) << c.text;
    }
}

// Lines as the user types them; none ends the run.
class FakeLines : public InputLineSource {
public:
    explicit FakeLines(std::vector<std::optional<std::string>> lines) : lines_(lines.begin(), lines.end()) {}
    // The prompt is logged before a line is looked for, so a request that gets nothing still shows
    // in the log. A used-up list and a stored nullopt both read as a stop.
    std::optional<std::string> request_line(const std::string& prompt) override {
        log.push_back("ask " + prompt);
        if (lines_.empty()) return std::nullopt;
        std::optional<std::string> line = lines_.front();
        lines_.pop_front();
        return line;
    }
    void refuse_answer() override { log.push_back("retype"); }
    std::vector<std::string> log;
    std::size_t unread() const { return lines_.size(); }

private:
    std::deque<std::optional<std::string>> lines_;
};

// '$' gives a text variable and any other character a number, so "n$n" becomes A, A$, A.
std::vector<InputVarDescriptor> vars_of(const std::string& kinds) {
    std::vector<InputVarDescriptor> vars;
    for (char k : kinds) vars.push_back(k == '$' ? InputVarDescriptor{"A$", true} : InputVarDescriptor{"A", false});
    return vars;
}

TEST(InputAnswersTest, SplitsDefaultsRetypesAndPrompts) {
    const std::optional<std::string> none;
    struct Case {
        const char* name;
        // No prompt is not the same as an empty one: nullopt is asked as "Enter data", "" as "".
        std::optional<std::string> prompt;
        std::string kinds;  // one character per variable: '$' text, 'n' number
        std::vector<std::optional<std::string>> lines;
        std::vector<std::string> answers;
        std::vector<std::string> log;
    };
    // Take "1,x,3" for three numbers: 1 is kept, x is refused, and the 3 behind it is dropped with
    // the rest of that line. The lines "2" and "3" then fill the two variables still open, which
    // gives one "retype" and two further requests.
    const std::vector<Case> cases = {
        {"two answers on one line", "A, B", "nn", {"3, 4"}, {"3", "4"}, {"ask A, B"}},
        {"the second on a later line", none, "nn", {"3", "4"}, {"3", "4"}, {"ask Enter data", "ask Enter data"}},
        {"prompt only before the first line", "Q", "nnn", {"1", "2,3"}, {"1", "2", "3"}, {"ask Q", "ask Enter data"}},
        {"parts left over are dropped", "P", "nn", {"3,4,5"}, {"3", "4"}, {"ask P"}},
        {"an empty line answers one variable", "P", "n$n", {"", "  ", "9"}, {"0", "", "9"},
         {"ask P", "ask Enter data", "ask Enter data"}},
        {"adjacent commas give the default", "P", "n$n", {"1,,3"}, {"1", "", "3"}, {"ask P"}},
        {"a refused number asks again for it", "P", "n", {"x", " 7 "}, {"7"}, {"ask P", "retype", "ask Enter data"}},
        {"values before the bad part stay", "P", "nnn", {"1,x,3", "2", "3"}, {"1", "2", "3"},
         {"ask P", "retype", "ask Enter data", "ask Enter data"}},
        {"text keeps quotes and inner blanks", "P", "$$", {" \"Ann\" ,  van Dijk "}, {"\"Ann\"", "van Dijk"}, {"ask P"}},
        {"a decimal comma is two parts", "P", "nn", {"1,5"}, {"1", "5"}, {"ask P"}},
        {"a text answer is never refused", "P", "$", {"12a"}, {"12a"}, {"ask P"}},
        {"a stop keeps what was answered", "P", "nnn", {"1,2"}, {"1", "2"}, {"ask P", "ask Enter data"}},
        {"a stop before any answer", "P", "n", {none}, {}, {"ask P"}},
        {"an empty prompt is asked as it is", "", "n", {"5"}, {"5"}, {"ask "}},
        {"no variables asks nothing", "P", "", {"5"}, {}, {}},
    };
    for (const Case& c : cases) {
        FakeLines lines(c.lines);
        // After a stop the result is shorter than the list of variables; it is not filled up with
        // defaults.
        EXPECT_EQ(collect_input_answers(c.prompt, vars_of(c.kinds), lines), c.answers) << c.name;
        // The whole log is compared, so a request made after the last variable has its answer
        // would fail too.
        EXPECT_EQ(lines.log, c.log) << c.name;
    }
}

}  // namespace
}  // namespace tolvan
