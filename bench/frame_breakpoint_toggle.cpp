// F9 (add or remove the breakpoint of the caret's line, which prunes the
// set first) from the key to its speech, and Ctrl+F9, inside a real main
// window holding a 5,000-line program; and their parts: the caret's line,
// the program line map and the pruning. Run under tests/run-under-x.sh.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/evtloop.h>

#include "app/main_menu.h"
#include "app/my_frame.h"
#include <wx/textctrl.h>
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "editor/debugger.h"
#include "app/window_close.h"
#include "editor/logic/caret_program_line.h"
#include "editor/logic/program_line_map.h"
#include "support/frame_bench.h"

using namespace tolvan::bench;

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "breakpoints");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        std::string program;
        for (int n = 1; n <= 5000; ++n) {
            program += std::to_string(n * 10) + " PRINT \"LINE " + std::to_string(n) + "\": A = A + " +
                       std::to_string(n) + "\n";
        }
        std::printf("program: 5000 lines, %zu bytes\n", program.size());
        tolvan::MyFrame* frame = open_editor_bench_frame(program);
        HeardSpeech heard;
        // A hundred breakpoints for the pruning to walk.
        for (int n = 1; n <= 100; ++n) frame->runs().interpreter()->add_breakpoint(n * 500);

        const int n = 100;
        for (const int line : {1, 2500, 5000}) {
            char what[64];
            std::snprintf(what, sizeof what, "F9 key to speech, line %d of 5000", line);
            report(what, time_key_to_speech(*frame, heard, WXK_F9, 0, n, [&] {
                       frame->editor->SetInsertionPoint(frame->editor->XYToPosition(3, line - 1));
                   }));
        }
        frame->editor->SetInsertionPoint(frame->editor->XYToPosition(3, 2499));
        report("on_toggle_breakpoint alone, line 2500", time_each(n, [&] { frame->debugger().on_toggle_breakpoint(); }));
        report("Ctrl+F9 with 100 breakpoints", time_each(n, [&] { frame->debugger().on_read_breakpoints(); }));
        report("  of which the pruning", time_each(n, [&] { frame->debugger().prune_breakpoints(); }));
        report("  of which the program line map",
               time_each(n, [&] { (void)tolvan::get_program_line_map(frame->editor->GetValue().utf8_string()); }));
        report("  the map alone, text in hand", time_each(n, [&] { (void)tolvan::get_program_line_map(program); }));
        report("the caret's line, line 2500", time_each(n, [&] { (void)frame->debugger().get_editor_cursor_program_line(); }));
        std::printf("breakpoints left: %zu\n", frame->runs().interpreter()->breakpoint_list().size());

        frame->window_close().set_save_question(nullptr);
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
