// RENUM.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

void TolvanInterpreter::execute_renum(std::span<const Token>) { fail_not_built("RENUM"); }

}  // namespace tolvan
