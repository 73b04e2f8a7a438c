// FOR loops.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

void TolvanInterpreter::handle_for_loop(std::span<const Token>, const TolvanBasicLine&, std::int64_t, bool) {
    fail_not_built("FOR");
}

}  // namespace tolvan
