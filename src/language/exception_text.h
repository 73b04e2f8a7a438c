#pragma once
// The text a user is shown for an error that ends a statement.
#include <exception>
#include <string>
#include <system_error>

namespace tolvan {

// The error's own (translated) message; "Out of memory." when an allocation
// failed, since the library's text for that means nothing to a user. A
// system error's description is given in the interface language.
std::string exception_text(const std::exception& error);
// The same for any exception: one that is no std::exception reads
// "Unknown error.".
std::string exception_text(const std::exception_ptr& error);
// True for the errors of a failed allocation.
bool is_out_of_memory(const std::exception& error);

// The system's description of `code` in the interface language: the common
// file errors have texts of our own, the others keep the system's text.
std::string system_error_text(const std::error_code& code);

}  // namespace tolvan
