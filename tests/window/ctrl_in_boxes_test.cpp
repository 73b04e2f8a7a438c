// A bare Ctrl in any spoken box cuts the speech under way at once, as it
// does in the window's own controls: the box's own words here, spoken as
// blocking speech that would otherwise go on for seconds under the box.
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <memory>

#include "app/about_box.h"
#include "editor/saved_state.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using Clock = std::chrono::steady_clock;

class CtrlInBoxesTest : public WindowTest {
protected:
    // A voice at a person's rate: a box's words take seconds.
    void open_slow_window() {
        voice_ms_per_char = 60.0;
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        pump_for(std::chrono::milliseconds(300));
    }
    // Calls that purged a voice still speaking, from `since` on.
    std::size_t cuts_since(std::size_t since) const {
        const auto calls = speech_log->calls();
        std::size_t cuts = 0;
        for (std::size_t i = since; i < calls.size(); ++i)
            if (calls[i].cut) ++cuts;
        return cuts;
    }
};

TEST_F(CtrlInBoxesTest, ABareCtrlCutsTheBoxSpeechAtOnce) {
    open_slow_window();
    struct Case {
        const char* box;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"the error box", [&] { frame->show_error_dialog("The file could not be read from the disk."); }},
        {"About", [&] { frame->about_box().on_about(); }},
        {"the question about unsaved changes", [&] { frame->saved_state().show_save_question(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        ModalAnswerer answerer(wxID_NONE);
        bool cut = false;
        Clock::duration took{};
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            pump_for(std::chrono::milliseconds(200));
            const std::size_t before = speech_log->calls().size();
            const auto pressed = Clock::now();
            wxUIActionSimulator sim;
            sim.KeyDown(WXK_CONTROL);
            sim.KeyUp(WXK_CONTROL);
            cut = pump_until([&] { return cuts_since(before) > 0; }, std::chrono::seconds(2));
            took = Clock::now() - pressed;
            box.EndModal(wxID_CANCEL);
        });
        c.open();
        ASSERT_EQ(answerer.seen().size(), 1u);
        // The words last several seconds; a stop that waited for them
        // would come after the 2 s.
        EXPECT_TRUE(cut);
        EXPECT_LT(took, std::chrono::milliseconds(1000));
        pump_for(std::chrono::milliseconds(300));
    }
}

}  // namespace
}  // namespace tolvan::testing
