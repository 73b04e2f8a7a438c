// The output area's side of the window: LPRINT, the interpreter's output
// mode and the review.
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "console/program_runs.h"
#include "engine/interpreter.h"
#include "console/line_printer.h"
#include "console/output_area_host.h"
#include "console/virtual_screen.h"

namespace tolvan {
namespace {

// Passes the output area's requests on to the window's controllers, fetching each through the
// frame at the moment of the call, so none needs to exist when this adapter is made.
class OutputAreaWiring final : public OutputAreaHost {
public:
    explicit OutputAreaWiring(MyFrame& frame) : frame_(frame) {}
    void flush_lprint_buffer() override { frame_.line_printer().flush_lprint_buffer(); }
    std::int64_t output_mode() const override {
        // The interpreter may be null, which reads as mode 0; the program runs object must already
        // be built, because runs() dereferences its pointer.
        TolvanInterpreter* interpreter = frame_.runs().interpreter();
        return interpreter ? interpreter->output_mode : 0;
    }
    void positioned_output_shown() override { frame_.virtual_screen().positioned_output_shown(); }

private:
    // Borrowed, so the frame must outlive this object.
    MyFrame& frame_;
};

}  // namespace

// The caller owns the result and sees only the interface.
std::unique_ptr<OutputAreaHost> make_output_area_host(MyFrame& frame) {
    return std::make_unique<OutputAreaWiring>(frame);
}

}  // namespace tolvan
