#pragma once
// What the output area needs of the rest of the window.
#include <cstdint>

namespace tolvan {

class OutputAreaHost {
public:
    virtual ~OutputAreaHost() = default;

    // Pending LPRINT text is printed before output is shown; a failure goes
    // back to the caller.
    virtual void flush_lprint_buffer() = 0;
    // The interpreter's output mode (0 speaks, 1 only shows); 0 without one.
    virtual std::int64_t output_mode() const = 0;
    // GUI thread: positioned output has changed rows already on the screen.
    virtual void positioned_output_shown() = 0;
};

}  // namespace tolvan
