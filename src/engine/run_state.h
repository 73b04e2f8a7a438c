#pragma once
// Records that the statement layer keeps in the interpreter: FOR records,
// GOSUB return records, THEN contexts, user function definitions and the
// pending changes of watched variables.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "language/token.h"
#include "language/value.h"

namespace tolvan {

// The statements of a line or of a THEN/ELSE part, each a token list.
using StatementList = std::vector<TokenList>;

struct ForRecord {
    std::string variable_name;                     // as written, not normalised
    std::int64_t loop_start_line_idx = 0;
    std::optional<std::int64_t> for_line_number;   // none for a typed line
    std::int64_t cmd_part_index = 0;
    BasicValue end_value = 0.0;
    BasicValue step_value = 1.0;
    bool skip_loop = false;
    bool in_context = false;
};

class ThenStatements;  // then_parts.h

// The pending commands of a THEN or ELSE part.
struct ThenContext {
    std::shared_ptr<const ThenStatements> commands;  // shared: suspending a context copies no tokens
    std::size_t next_index = 0;
    std::shared_ptr<const TolvanBasicLine> line;    // the line that holds the (outermost) IF
};

// GOSUB return record, line form.
struct LineReturn {
    std::int64_t line_idx = 0;
    std::int64_t cmd_index = 0;
    std::size_t for_depth = 0;
};

// A GOSUB return record: the line form, or a THEN context pushed by a GOSUB
// inside a THEN or ELSE part.
using ReturnRecord = std::variant<LineReturn, ThenContext>;

// A DEF FN definition.
struct FunctionDef {
    std::string param_name;      // the parameter's variable key
    TokenList expression_tokens; // the body: the items after "="
};

// A change of a watched variable not yet announced.
struct WatchChange {
    std::string group;                 // the watch key it was recorded under
    std::optional<BasicValue> old_value;
    BasicValue new_value;
};

}  // namespace tolvan
