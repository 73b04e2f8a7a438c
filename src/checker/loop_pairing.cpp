// Placeholder until this group of checks is built; replaced as a whole.
#include "checker/program_checker.h"

namespace tolvan {

void ProgramChecker::check_loops() {}

}  // namespace tolvan
