// Placeholder until this group of checks is built; replaced as a whole.
#include "checker/program_checker.h"

namespace tolvan {

void ProgramChecker::target(std::span<const Token>) {}
void ProgramChecker::input(std::span<const Token>) {}
void ProgramChecker::dim(std::span<const Token>) {}
void ProgramChecker::assign(std::span<const Token>) {}

}  // namespace tolvan
