// Placeholder until this group of checks is built; replaced as a whole.
#include "checker/program_checker.h"

namespace tolvan {

std::string CheckIssue::text() const { return message; }
std::vector<CheckIssue> check_program_text(std::string_view text) { ProgramChecker c; return c.check_text(text); }
std::vector<CheckIssue> check_program_lines(const std::vector<TolvanBasicLine>& l) { ProgramChecker c; return c.check_lines(l); }

}  // namespace tolvan
