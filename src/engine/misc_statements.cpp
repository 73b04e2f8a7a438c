// RANDOMIZE, ERASE and KEY$ as statements.
#include "engine/interpreter.h"
#include "language/lang.h"
#include "language/random_source.h"

namespace tolvan {

void TolvanInterpreter::execute_randomize(std::span<const Token>) {
    // An argument is not a seed: every RANDOMIZE starts somewhere new.
    randomize_random();
}

void TolvanInterpreter::execute_erase(std::span<const Token>) {
    if (erase_callback) erase_callback();
    else output_message(_("ERASE: (callback is not defined)"));
}

std::string TolvanInterpreter::execute_key_statement(std::span<const Token>) {
    return key_callback ? key_callback() : std::string();
}

}  // namespace tolvan
