// Placeholder until this group of checks is built; replaced as a whole.
#include "checker/program_checker.h"

namespace tolvan {

void ProgramChecker::if_statement(std::span<const Token>) {}
void ProgramChecker::actions(std::span<const Token>) {}
void ProgramChecker::jump(std::span<const Token>, const std::string&, const std::string&) {}
void ProgramChecker::register_jump(std::int64_t, const std::string&) {}
void ProgramChecker::run_command(std::span<const Token>) {}
void ProgramChecker::on(std::span<const Token>) {}

}  // namespace tolvan
