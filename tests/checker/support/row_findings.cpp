/*
 * Reduces each finding to its row and text() in the checker's order, leaving out the offset so
 * tables need no character counts.
 */
#include "checker/support/row_findings.h"

#include "checker/check_issue.h"

namespace tolvan::test {

std::vector<std::string> row_findings(std::string_view program_text) {
    std::vector<std::string> out;
    for (const CheckIssue& issue : check_program_text(program_text))
        out.push_back(std::to_string(issue.row) + "|" + issue.text());
    return out;
}

}  // namespace tolvan::test
