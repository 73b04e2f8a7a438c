// Editor key latency inside a real main window holding a 5,000-line
// program: from a key pressed through the X server (XTest) to the speech
// worker taking the announcement it causes, for Down, Ctrl+End, Right,
// Ctrl+Right and a typed character; recording speech backend. Run under
// tests/run-under-x.sh.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/evtloop.h>

#include "app/my_frame.h"
#include <wx/textctrl.h>
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "support/frame_bench.h"

using namespace tolvan::bench;

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "editor");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        HeardSpeech heard;
        std::string program;
        for (int n = 1; n <= 5000; ++n) {
            program += std::to_string(n * 10) + " PRINT \"LINE " + std::to_string(n) + "\": A = A + " +
                       std::to_string(n) + "\n";
        }
        tolvan::MyFrame* frame = open_editor_bench_frame(program);

        wxTextCtrl& ed = *frame->editor;
        const long middle = ed.XYToPosition(3, 2500);
        const auto at = [&ed](long pos) { return [&ed, pos] { ed.SetInsertionPoint(pos); }; };
        report("Down (line 2,500)", time_key_to_speech(*frame, heard, WXK_DOWN, 0, 50, at(middle)));
        report("Ctrl+End (from the start)", time_key_to_speech(*frame, heard, WXK_END, wxMOD_CONTROL, 30, at(0)));
        // Inside "PRINT" of line 2,500, a character in mid-line.
        report("Right (line 2,500)", time_key_to_speech(*frame, heard, WXK_RIGHT, 0, 50, at(middle + 1)));
        report("Ctrl+Right (line 2,500)", time_key_to_speech(*frame, heard, WXK_RIGHT, wxMOD_CONTROL, 50, at(middle)));
        report("typed character (line 2,500)", time_key_to_speech(*frame, heard, 'a', 0, 50, at(middle)));

        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
