// Jumps, subroutines, ON, NEXT, and the statements that end or restart a run.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

bool TolvanInterpreter::handle_jump_command(std::span<const Token>, const std::vector<std::int64_t>&) {
    fail_not_built("NEXT/GOTO/RETURN/ON/END/STOP/RUN/NEW/SYSTEM");
}

}  // namespace tolvan
