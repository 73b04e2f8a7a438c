// Placeholder until this group of checks is built; replaced as a whole.
#include "checker/program_checker.h"

namespace tolvan {

void ProgramChecker::standard(const std::optional<std::string>&, std::span<const Token>, std::span<const Token>) {}
void ProgramChecker::ranged(std::span<const Token>, double, double, const std::string&) {}
void ProgramChecker::load(std::span<const Token>) {}
void ProgramChecker::sound(std::span<const Token>) {}
void ProgramChecker::poke(std::span<const Token>) {}
void ProgramChecker::print(std::span<const Token>) {}

}  // namespace tolvan
