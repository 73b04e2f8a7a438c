#pragma once
// What the conversational loop reads from a typed line before running it:
// whether it starts a run through the window and whether "Ready" follows.
#include <string>
#include <string_view>

namespace tolvan {

struct CommandWords {
    std::string cmd_upper;       // stripped, ASCII letters in upper case
    bool suppress_ready = false; // CONT, RUN, or RUN and a blank
    bool starts_run = false;     // RUN, CONT, GOTO, GOSUB, alone or with a blank after
    bool is_cont = false;
};

CommandWords classify_command(std::string_view line);

}  // namespace tolvan
