#pragma once
// The message of the error a call raises, for tables of error cases. Header
// only, so the tests of the layers above include it too.
#include <exception>
#include <string>

namespace tolvan::test {

// Runs `f` and gives the message of the error of kind E it raises, "wrong
// kind: <message>" for an error of another kind, or "no error".
template <class E, class F>
std::string error_of(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong kind: ") + e.what();
    }
    return "no error";
}

}  // namespace tolvan::test
