/*
 * Flattens checker findings into plain strings in the order the checker gives them, so a test can
 * compare a whole list at once and a failure prints readable lines.
 */
#include "checker/support/check_fixture.h"

namespace tolvan::test {

std::string finding_line(const CheckIssue& issue) {
    return std::to_string(issue.row) + "|" +
           (issue.line_number ? std::to_string(*issue.line_number) : std::string("-")) + "|" +
           std::to_string(issue.offset) + "|" + issue.text();
}

std::vector<std::string> findings_of(std::string_view program_text) {
    std::vector<std::string> out;
    for (const CheckIssue& issue : check_program_text(program_text)) out.push_back(finding_line(issue));
    return out;
}

std::vector<std::string> messages_of(std::string_view program_text) {
    std::vector<std::string> out;
    for (const CheckIssue& issue : check_program_text(program_text)) out.push_back(issue.message);
    return out;
}

}  // namespace tolvan::test
