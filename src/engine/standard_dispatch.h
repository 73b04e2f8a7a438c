#pragma once
// The standard-statement handler with its keyword already upper-cased, for
// the line executor, which has looked at the word already.
#include <span>
#include <string_view>

#include "engine/interpreter.h"

namespace tolvan {

void run_standard_command(TolvanInterpreter& interp, std::string_view cmd, std::span<const Token> tokens);

// The first word of a statement upper-cased: short ASCII words into `buffer`,
// others into `slow`; a number gives its text.
std::string_view statement_word(const Token& first, char (&buffer)[16], std::string& slow);

}  // namespace tolvan
