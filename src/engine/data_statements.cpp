// RESTORE, READ and DIM.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

void TolvanInterpreter::execute_restore(std::span<const Token>) { fail_not_built("RESTORE"); }
void TolvanInterpreter::execute_read(std::span<const Token>) { fail_not_built("READ"); }
void TolvanInterpreter::execute_dim(std::span<const Token>) { fail_not_built("DIM"); }

}  // namespace tolvan
