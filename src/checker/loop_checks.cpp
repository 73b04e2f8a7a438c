// Placeholder until this group of checks is built; replaced as a whole.
#include "checker/program_checker.h"

namespace tolvan {

void ProgramChecker::def(std::span<const Token>) {}
void ProgramChecker::for_statement(std::span<const Token>) {}
void ProgramChecker::next(std::span<const Token>, bool) {}

}  // namespace tolvan
