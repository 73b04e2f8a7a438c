// IF, THEN and ELSE.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

bool TolvanInterpreter::execute_if_statement(std::span<const Token>, const TolvanBasicLine&,
                                             const std::vector<std::int64_t>&, std::int64_t) {
    fail_not_built("IF");
}

bool TolvanInterpreter::execute_next_then_command(const std::vector<std::int64_t>&) {
    fail_not_built("THEN/ELSE execution");
}

}  // namespace tolvan
