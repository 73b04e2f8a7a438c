#pragma once
// Program runs for engine tests: programs loaded the way the window loads
// them (program text form, then load_program), run through the real run
// loop, and typed lines executed as conversational mode does.
#include <string>
#include <string_view>

#include "engine/support/test_host.h"

namespace tolvan::test {

// Makes `host.run_program` load through text_to_lines and load_program and
// run through the run loop. Unpaced unless `paced` is true.
void use_run_loop(TestHost& host, bool paced = false);

// Executes one typed line (no line number); statement errors pass through.
bool execute_typed(TolvanInterpreter& interp, std::string_view text);

// The output area as the texts show it: each text, then a line break when
// it asked for one.
std::string screen_text(const Recording& recording);

// The texts of the output calls, one per call.
std::vector<std::string> output_texts(const Recording& recording);

}  // namespace tolvan::test
