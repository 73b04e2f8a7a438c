#pragma once
// Helpers for tests of token bytes: hexadecimal byte strings and readable
// token lists.
#include <cstdint>
#include <string>
#include <string_view>

#include "language/token.h"

namespace tolvan::test {

// "96 20 41" -> the three bytes.
std::string hex_bytes(std::string_view hex);
// The bytes as "96 20 41".
std::string to_hex(std::string_view bytes);

inline Token T(const char* text) { return Token{std::string(text)}; }
inline Token I(std::int64_t v) { return Token{IntToken{v, {}}}; }
inline Token D(double v) { return Token{v}; }

// A token list as [text "PRINT", int 5, double 0.5] for failure messages.
std::string describe(const TokenList& tokens);

}  // namespace tolvan::test
