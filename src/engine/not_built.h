#pragma once
// Statements whose handlers are still being written fail with this error
// instead of doing something wrong quietly.
#include <string>

#include "language/errors.h"

namespace tolvan {

[[noreturn]] inline void fail_not_built(const std::string& what) {
    throw BasicRuntimeError("Internal error: " + what + " is not built yet.");
}

}  // namespace tolvan
