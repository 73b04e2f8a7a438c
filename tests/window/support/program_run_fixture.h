#pragma once
// A window ready for program runs: greeted, with a program in the editor,
// and helpers that wait for a run to start and to end.
#include <string>
#include <vector>

#include "app/key_sink.h"
#include "settings/window_settings.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {

class ProgramRunFixture : public WindowTest {
protected:
    // Opens the window and waits until the greeting's prompt is ready;
    // `adjust` changes the settings before anything runs.
    void open_ready(const std::function<void(Settings&)>& adjust = {}) {
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        if (adjust) {
            Settings settings = *frame->settings();
            adjust(settings);
            frame->window_settings().replace_settings(settings);
        }
        pump_for(std::chrono::milliseconds(50));
    }
    void set_program(const std::string& text) {
        frame->editor->SetValue(wxString::FromUTF8(text));
        pump_for(std::chrono::milliseconds(10));
    }
    // The interpreter's run loop is executing.
    bool wait_loop_running() {
        return pump_until([&] { return frame->runs().interpreter()->run_loop_active(); });
    }
    // The end-of-run cleanup has run and the thread's loop is over.
    bool wait_run_over() {
        return pump_until([&] {
            return !frame->runs().interpreter_is_running().load() && !frame->runs().interpreter()->run_loop_active() &&
                   frame->input_field->IsEnabled();
        });
    }
    std::size_t mark() const { return requests().size(); }
    std::vector<std::string> requests_since(std::size_t from) const {
        const std::vector<std::string> all = requests();
        if (from >= all.size()) return {};
        return {all.begin() + static_cast<long>(from), all.end()};
    }
    bool requested_since(std::size_t from, const std::string& request) const {
        for (const std::string& r : requests_since(from))
            if (r == request) return true;
        return false;
    }
    bool wait_request_since(std::size_t from, const std::string& request,
                            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return pump_until([&] { return requested_since(from, request); }, limit);
    }
    bool focused(wxWindow* window) const { return wxWindow::FindFocus() == window; }
};

}  // namespace tolvan::testing
