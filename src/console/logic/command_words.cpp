/*
 * Recognises run commands by plain text comparison of the trimmed, upper-cased line, without
 * tokenising it.
 */
#include "console/logic/command_words.h"

#include "language/unicode_text.h"

namespace tolvan {

CommandWords classify_command(std::string_view line) {
    CommandWords w;
    w.cmd_upper = ascii_upper(strip_space(line));
    const std::string& u = w.cmd_upper;
    auto starts = [&](std::string_view p) { return u.size() >= p.size() && u.compare(0, p.size(), p) == 0; };
    w.is_cont = u == "CONT";
    // Trimming leaves a lone "run " as "RUN", hence the equality test; "run 100" matches by
    // prefix, while "RUN100" has no blank and sets no flag.
    w.suppress_ready = u == "CONT" || u == "RUN" || starts("RUN ");
    w.starts_run = u == "RUN" || u == "CONT" || u == "GOTO" || u == "GOSUB" || starts("RUN ") || starts("GOTO ") ||
                   starts("GOSUB ");
    return w;
}

}  // namespace tolvan
