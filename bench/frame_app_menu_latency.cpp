// The spoken application menu: from Ctrl+M handed to the input field's key
// handler to the speech worker taking the menu's first announcement
// ("Main menu. File, Submenu"), without the opening sample; the menu is read
// from the window's real menu bar each time. Recording speech backend. Run
// under tests/run-under-x.sh.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "app/my_frame.h"
#include <wx/textctrl.h>
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "speech/request_trace.h"
#include "support/frame_bench.h"

using namespace tolvan::bench;

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "app-menu");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        std::atomic<Clock::rep> announced{0};
        auto listener = tolvan::request_trace_add_listener([&](const tolvan::TraceEntry& e) {
            if (e.request == "SPEAK_PURGE Main menu. File, Submenu")
                announced = Clock::now().time_since_epoch().count();
        });

        tolvan::MyFrame* frame = open_bench_frame();
        // No menu.wav here: the announcement is not held back for the sample.
        frame->sounds_directory = home;

        // Ends the menu once its announcement has been taken.
        wxTimer closer;
        closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!announced.load()) return;
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = wxDynamicCast(w, wxDialog); d && d->IsModal()) d->EndModal(wxID_CANCEL);
        });
        closer.Start(2);

        std::vector<double> times;
        for (int i = 0; i < 40; ++i) {
            frame->input_field->SetFocus();
            pump_until([] { return false; }, 100);
            announced = 0;
            wxKeyEvent key(wxEVT_KEY_DOWN);
            key.m_keyCode = 'M';
            key.m_controlDown = true;
            key.SetEventObject(frame->input_field);
            const auto t0 = Clock::now();
            // Returns once the closer has ended the modal menu.
            frame->input_field->GetEventHandler()->ProcessEvent(key);
            if (!announced.load()) pump_until([&] { return announced.load() != 0; }, 2000);
            if (!announced.load()) {
                std::fprintf(stderr, "no announcement\n");
                continue;
            }
            times.push_back(ms_since(t0, Clock::time_point(Clock::duration(announced.load()))));
            pump_until([] { return false; }, 150);
        }
        closer.Stop();
        report("Ctrl+M to the menu's announcement", times);

        listener.reset();
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
