#pragma once
// The layout rules PRINT and LPRINT share: comma zones, SPC and TAB, and
// the text of one printed value. Each keeps its own column.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/interpreter.h"

namespace tolvan::print_layout {

// The print part list of the arguments into `parts` (emptied first). With
// the interpreter, FN and the name of one of its functions written apart
// stay one item, the call the evaluator makes of them.
void split_parts(std::span<const Token> args_tokens, std::vector<TolvanInterpreter::PrintPart>& parts,
                 const TolvanInterpreter* interp = nullptr);

// Appends the blanks of a comma to the next zone and moves the column.
void comma_zone(std::string& out, std::int64_t& column);

// Lays out one item at the column: an SPC or TAB call, or a value.
void item(TolvanInterpreter& interp, std::span<const Token> item, std::string& out, std::int64_t& column);

// Lays out a whole statement's arguments into `out` from the column, first
// the zone a trailing comma of the previous statement left pending. Returns
// the separator that ends the list (',' or ';'), or 0 when a new line
// follows.
char statement(TolvanInterpreter& interp, std::span<const Token> args,
               const std::optional<std::string>& pending_separator, std::string& out, std::int64_t& column);

}  // namespace tolvan::print_layout
