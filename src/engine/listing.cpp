// LIST, LLIST, EDIT and MODE.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

void TolvanInterpreter::execute_list(std::span<const Token>) { fail_not_built("LIST"); }
void TolvanInterpreter::execute_llist(std::span<const Token>) { fail_not_built("LLIST"); }
void TolvanInterpreter::execute_edit(std::span<const Token>) { fail_not_built("EDIT"); }
void TolvanInterpreter::execute_mode(std::span<const Token>) { fail_not_built("MODE"); }

}  // namespace tolvan
