#include "language/exception_text.h"

#include <new>
#include <stdexcept>

#include "language/lang.h"

namespace tolvan {

bool is_out_of_memory(const std::exception& error) {
    // A container asked for more than it can ever hold fails with
    // length_error before it tries to allocate.
    return dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error);
}

std::string exception_text(const std::exception& error) {
    if (is_out_of_memory(error)) return _("Out of memory.");
    return error.what();
}

}  // namespace tolvan
