// PITCH, CLICK, BEEP and SOUND.
#include "engine/interpreter.h"
#include "engine/not_built.h"

namespace tolvan {

void TolvanInterpreter::execute_pitch(std::span<const Token>) { fail_not_built("PITCH"); }
void TolvanInterpreter::execute_click(std::span<const Token>) { fail_not_built("CLICK"); }
void TolvanInterpreter::execute_beep(std::span<const Token>) { fail_not_built("BEEP"); }
void TolvanInterpreter::execute_sound(std::span<const Token>) { fail_not_built("SOUND"); }

}  // namespace tolvan
