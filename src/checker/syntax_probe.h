#pragma once
// The interpreter's own judgement of an expression's form: the expression
// is evaluated by the engine's evaluators in an interpreter of the checker's
// own, which reaches nothing outside (no window, memory, speech or sound),
// with every variable it names set to 1 (a text "1"). Only a refusal for
// the expression's form is reported; an error that its values cause is the
// run's business, and a comparison that fails for its values ends the
// probe without a refusal.
#include <optional>
#include <set>
#include <span>
#include <string>

#include "engine/interpreter.h"
#include "language/token.h"

namespace tolvan {

class SyntaxProbe {
public:
    // How the run evaluates the expression: as a value, or as the condition of IF.
    enum class Entry { value, condition };

    SyntaxProbe();

    // The run's message when the evaluators refuse the expression's form;
    // none when they take it. `local` holds the key of a DEF FN parameter.
    std::optional<std::string> refusal(std::span<const Token> tokens, Entry entry,
                                       const std::set<std::string>& local = {});

private:
    TolvanInterpreter sandbox_;
};

}  // namespace tolvan
