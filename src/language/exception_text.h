#pragma once
// The text a user is shown for an error that ends a statement.
#include <exception>
#include <optional>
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

// The system's description of `code` in the interface language: every
// error number the program can meet has a text of its own, any other code
// reads "System error <number>". Never the system's own (English) text.
std::string system_error_text(const std::error_code& code);
// The text of one error number, or nothing for a number without one.
std::optional<std::string> errno_text(int error);

}  // namespace tolvan
