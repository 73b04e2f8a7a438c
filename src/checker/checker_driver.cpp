// Placeholder until this group of checks is built; replaced as a whole.
#include "checker/program_checker.h"

namespace tolvan {

std::vector<CheckIssue> ProgramChecker::check_text(std::string_view) { return {}; }
std::vector<CheckIssue> ProgramChecker::check_lines(const std::vector<TolvanBasicLine>&) { return {}; }
std::optional<std::string> ProgramChecker::stray_character(std::string_view) { return std::nullopt; }
void ProgramChecker::add(const std::string&, const Line*) {}
void ProgramChecker::var_use(const std::string&) {}
void ProgramChecker::var_assign(const std::string&) {}
void ProgramChecker::array_ref(const std::string&, std::vector<std::optional<double>>) {}
void ProgramChecker::spell(const std::string&, const std::string&) {}
std::vector<CheckIssue> ProgramChecker::run(std::deque<Line>) { return {}; }
void ProgramChecker::statement(std::span<const Token>, bool) {}

}  // namespace tolvan
