#pragma once
// Runs the checker over an editor text and gives each finding as one
// comparable line: "row|line number or -|offset|text()".
#include <string>
#include <string_view>
#include <vector>

#include "checker/check_issue.h"

namespace tolvan::test {

std::string finding_line(const CheckIssue& issue);
std::vector<std::string> findings_of(std::string_view program_text);
// Only the messages, in list order (for tables where rows are obvious).
std::vector<std::string> messages_of(std::string_view program_text);

}  // namespace tolvan::test
