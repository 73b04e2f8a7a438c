// INPUT.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

void TolvanInterpreter::execute_input(std::span<const Token>) { fail_not_built("INPUT"); }

}  // namespace tolvan
