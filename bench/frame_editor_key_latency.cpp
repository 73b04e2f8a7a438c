// Editor key latency inside a real main window holding a 5,000-line
// program: from a key pressed through the X server (XTest) to the speech
// worker taking the announcement it causes, for Down, Ctrl+End, Right,
// Ctrl+Right and a typed character; recording speech backend. Run under
// tests/run-under-x.sh.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>

#include "app/my_frame.h"
#include "support/frame_bench.h"
#include "speech/request_trace.h"

namespace {

using namespace tolvan::bench;

// The speech requests other than the speech stop, with the time each was taken.
struct Heard {
    std::atomic<long> count{0};
    std::atomic<Clock::rep> last{0};
};

void give_x_focus(wxWindow& window) {
    GdkWindow* gdk = window.GetHandle() ? gtk_widget_get_window(window.GetHandle()) : nullptr;
    if (!gdk) return;
    XSetInputFocus(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
    XSync(GDK_WINDOW_XDISPLAY(gdk), False);
}

// Presses the key `presses` times, `before` setting the caret up each time,
// and times each press to the first announcement taken after it.
std::vector<double> time_key(tolvan::MyFrame& frame, Heard& heard, int key, int modifiers, int presses,
                             const std::function<void()>& before) {
    std::vector<double> times;
    wxUIActionSimulator sim;
    for (int i = 0; i < presses; ++i) {
        if (before) before();
        pump_until([] { return false; }, 30);
        const long seen = heard.count.load();
        const auto t0 = Clock::now();
        if (key >= 0) sim.Char(key, modifiers);
        if (!pump_until([&] { return heard.count.load() > seen; }, 2000)) {
            std::fprintf(stderr, "no announcement; focus %p editor %p caret %ld\n", (void*)wxWindow::FindFocus(),
                         (void*)frame.editor, frame.editor->GetInsertionPoint());
            continue;
        }
        times.push_back(ms_since(t0, Clock::time_point(Clock::duration(heard.last.load()))));
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "editor");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        Heard heard;
        tolvan::TraceListenerHandle listener = tolvan::request_trace_add_listener([&heard](const tolvan::TraceEntry& e) {
            if (e.source != "speech" || e.request == "INTERRUPT") return;
            heard.last = Clock::now().time_since_epoch().count();
            ++heard.count;
        });

        // The greeting has been spoken by the time the window is returned.
        tolvan::MyFrame* frame = open_bench_frame();
        pump_until([&] { return frame->IsShownOnScreen(); }, 5000);
        give_x_focus(*frame);
        frame->Raise();

        std::string program;
        for (int n = 1; n <= 5000; ++n) {
            program += std::to_string(n * 10) + " PRINT \"LINE " + std::to_string(n) + "\": A = A + " +
                       std::to_string(n) + "\n";
        }
        frame->editor->ChangeValue(wxString::FromUTF8(program));
        frame->on_set_active_mode("editor");
        pump_until([&] { return wxWindow::FindFocus() == frame->editor; }, 5000);
        pump_until([] { return false; }, 1500);

        wxTextCtrl& ed = *frame->editor;
        const long middle = ed.XYToPosition(3, 2500);
        const auto at = [&ed](long pos) { return [&ed, pos] { ed.SetInsertionPoint(pos); }; };
        report("Down (line 2,500)", time_key(*frame, heard, WXK_DOWN, 0, 50, at(middle)));
        report("Ctrl+End (from the start)", time_key(*frame, heard, WXK_END, wxMOD_CONTROL, 30, at(0)));
        // Inside "PRINT" of line 2,500, a character in mid-line.
        report("Right (line 2,500)", time_key(*frame, heard, WXK_RIGHT, 0, 50, at(middle + 1)));
        report("Ctrl+Right (line 2,500)", time_key(*frame, heard, WXK_RIGHT, wxMOD_CONTROL, 50, at(middle)));
        report("typed character (line 2,500)", time_key(*frame, heard, 'a', 0, 50, at(middle)));

        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
