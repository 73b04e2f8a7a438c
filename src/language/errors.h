#pragma once
// The error kinds of the language core. Every error carries its message,
// already translated. BasicRuntimeError and BasicShutdown derive from the
// general kind directly; a handler that catches BasicRuntimeError never
// catches a BasicShutdown.
#include <stdexcept>
#include <string>

namespace tolvan {

class BasicError : public std::runtime_error {
public:
    explicit BasicError(const std::string& message) : std::runtime_error(message) {}
    const char* message() const noexcept { return what(); }
};

#define TOLVAN_ERROR_KIND(Name)                                                   \
    class Name : public BasicError {                                              \
    public:                                                                       \
        explicit Name(const std::string& message) : BasicError(message) {}       \
    };

TOLVAN_ERROR_KIND(ValueError)
TOLVAN_ERROR_KIND(TypeError)
TOLVAN_ERROR_KIND(KeyError)
TOLVAN_ERROR_KIND(IndexError)
TOLVAN_ERROR_KIND(ZeroDivisionError)
TOLVAN_ERROR_KIND(OverflowError)
TOLVAN_ERROR_KIND(BasicRuntimeError)
TOLVAN_ERROR_KIND(BasicShutdown)

#undef TOLVAN_ERROR_KIND

}  // namespace tolvan
