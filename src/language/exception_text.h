#pragma once
// The text a user is shown for an error that ends a statement.
#include <exception>
#include <string>

namespace tolvan {

// The error's own (translated) message; "Out of memory." when an allocation
// failed, since the library's text for that means nothing to a user.
std::string exception_text(const std::exception& error);
// True for the errors of a failed allocation.
bool is_out_of_memory(const std::exception& error);

}  // namespace tolvan
