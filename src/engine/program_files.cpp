// LOAD, SAVE and DIR.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

void TolvanInterpreter::execute_load(std::span<const Token>) { fail_not_built("LOAD"); }
void TolvanInterpreter::execute_save(std::span<const Token>) { fail_not_built("SAVE"); }
void TolvanInterpreter::execute_dir(std::span<const Token>) { fail_not_built("DIR"); }

}  // namespace tolvan
