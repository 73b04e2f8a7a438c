#pragma once
// The answers of one INPUT statement, from the lines the user types: a line
// is split at every comma (no quoting), one part per variable; an empty
// part gives the variable's default; a numeric variable refuses a part that
// is not a number, and the rest of that line is dropped. Free of the window:
// the lines come from a source that the window (or a test) provides.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/interpreter.h"

namespace tolvan {

// Whether an answer fills a numeric variable: the interpreter's own reading
// of a number text, so that what passes here converts the same way there.
bool is_input_number(std::string_view candidate);

class InputLineSource {
public:
    virtual ~InputLineSource() = default;
    // Asks for one line under `prompt`; none when the run stopped meanwhile.
    virtual std::optional<std::string> request_line(const std::string& prompt) = 0;
    // Tells the user that the last answer was refused ("Please re-type").
    virtual void refuse_answer() = 0;
};

// One value per variable filled, in order; fewer when a line request came
// back empty-handed. The first line is asked for under `prompt` (or "Enter
// data" when there is none), every later one under "Enter data".
std::vector<std::string> collect_input_answers(const std::optional<std::string>& prompt,
                                               const std::vector<InputVarDescriptor>& vars,
                                               InputLineSource& source);

}  // namespace tolvan
