/*
 * Runs a real main window inside the benchmark process and times what it does. A run goes through
 * start_frame_bench, one of the two window openers, the measurements, close_bench_frame and
 * end_frame_bench, in that order. No main loop is entered: GTK and wx events are handled while
 * pump_until turns them over, so the helpers wait through it instead of blocking. HeardSpeech
 * counts speech requests, and time_key_to_speech watches that count rise after a key.
 */
#include "support/frame_bench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "app/app.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "platform/voice_record.h"
#include "language/program_dir.h"

namespace tolvan::bench {
namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

double ms_since(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// `fn` runs with no events pumped, so work it merely posts is not in its time.
std::vector<double> time_each(int times, const std::function<void()>& fn) {
    std::vector<double> v;
    for (int i = 0; i < times; ++i) {
        const auto t0 = Clock::now();
        fn();
        v.push_back(ms_since(t0));
    }
    return v;
}

// `done` is asked before the limit, so a condition that already holds returns at once, with no
// event handled. A `done` that is never true makes this a pause with the window alive: 1500 gives
// about 1.5 s.
bool pump_until(const std::function<bool()>& done, double limit_ms) {
    const auto t0 = Clock::now();
    for (;;) {
        if (done()) return true;
        if (ms_since(t0) > limit_ms) return false;
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void report(const char* what, std::vector<double> v) {
    if (v.empty()) {
        std::printf("%-46s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    // With an even count this is the upper of the two middle samples: for four, v[2], the third
    // smallest.
    std::printf("%-46s median %7.3f ms  min %7.3f ms  max %7.3f ms  (n=%zu)\n", what, v[v.size() / 2], v.front(),
                v.back(), v.size());
    std::fflush(stdout);
}

std::filesystem::path start_frame_bench(int& argc, char** argv, const char* tag) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / (std::string("tolvan-bench-") + tag + "-" + std::to_string(::getpid()));
    fs::create_directories(home / "Documents");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    tolvan::set_program_dir_for_tests(TOLVAN_STAGE_DIR);
    tolvan::early_startup();
    // Must follow early_startup, which sets Czech.
    tolvan::activate_language("en");
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display\n");
        return {};
    }
    wxTheApp->CallOnInit();
    return home;
}

tolvan::MyFrame* open_bench_frame() {
    tolvan::FrameOptions options;
    options.make_speech_platform = []() -> std::unique_ptr<tolvan::SpeechPlatform> {
        return std::make_unique<tolvan::RecordingSpeechPlatform>();
    };
    options.show_start_boxes = false;
    options.greeting_pause_seconds = 0;
    auto* frame = new tolvan::MyFrame(nullptr, "Tolvan bench", false, std::move(options));
    pump_until([&] { return frame->console().prompts_prepared() > 0; }, 20000);
    pump_until([] { return false; }, 1500);
    return frame;
}

void give_x_focus(wxWindow& window) {
    GdkWindow* gdk = window.GetHandle() ? gtk_widget_get_window(window.GetHandle()) : nullptr;
    if (!gdk) return;
    XSetInputFocus(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
    // Waits until the X server has handled the request, so keys sent next find the focus moved.
    XSync(GDK_WINDOW_XDISPLAY(gdk), False);
}

HeardSpeech::HeardSpeech()
    : listener_(tolvan::request_trace_add_listener([this](const tolvan::TraceEntry& e) {
          if (e.source != "speech" || e.request == "INTERRUPT") return;
          // The time is stored before the count, so whoever sees the count rise reads a time at
          // least that new.
          last_ = Clock::now().time_since_epoch().count();
          ++count_;
      })) {}

tolvan::MyFrame* open_editor_bench_frame(const std::string& program) {
    // The greeting has been spoken by the time the window is returned.
    tolvan::MyFrame* frame = open_bench_frame();
    // X refuses the focus to a window that is not viewable, hence this wait first.
    pump_until([&] { return frame->IsShownOnScreen(); }, 5000);
    give_x_focus(*frame);
    frame->Raise();
    frame->editor->ChangeValue(wxString::FromUTF8(program));
    frame->console().on_set_active_mode("editor");
    pump_until([&] { return wxWindow::FindFocus() == frame->editor; }, 5000);
    pump_until([] { return false; }, 1500);
    return frame;
}

std::vector<double> time_key_to_speech(tolvan::MyFrame& frame, HeardSpeech& heard, int key, int modifiers,
                                       int presses, const std::function<void()>& before) {
    std::vector<double> times;
    wxUIActionSimulator sim;
    for (int i = 0; i < presses; ++i) {
        if (before) before();
        // Lets speech set off by `before` arrive ahead of the count below, so it is not taken for
        // the key's.
        pump_until([] { return false; }, 30);
        const long seen = heard.count();
        const auto t0 = Clock::now();
        if (key >= 0) sim.Char(key, modifiers);
        if (!pump_until([&] { return heard.count() > seen; }, 2000)) {
            std::fprintf(stderr, "no announcement; focus %p editor %p caret %ld\n", (void*)wxWindow::FindFocus(),
                         (void*)frame.editor, frame.editor->GetInsertionPoint());
            continue;
        }
        // Ends at the listener's own timestamp, not when the pump noticed: speech at 3.2 ms, seen
        // at 3.4 ms, gives 3.2. A press without speech within 2 s adds no sample, so the result
        // can be shorter than `presses`.
        times.push_back(ms_since(t0, heard.last()));
    }
    return times;
}

void close_bench_frame(tolvan::MyFrame* frame) {
    frame->Close(true);
    pump_until([] { return false; }, 1500);
}

void end_frame_bench(const std::filesystem::path& home) {
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

}  // namespace tolvan::bench
