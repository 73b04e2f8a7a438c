// The cost per keystroke of the editor's text handler (the mirror and the
// dirty rule) inside a real main window holding a 5,000-line program, and
// of its parts: reading the whole text from the control, and the rule on
// texts that are equal, differ at the end, or differ in length. Run under
// tests/run-under-x.sh.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/evtloop.h>

#include "app/my_frame.h"
#include <wx/textctrl.h>
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "app/window_close.h"
#include "editor/logic/dirty_rule.h"
#include "support/frame_bench.h"

using namespace tolvan::bench;

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "dirty");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        tolvan::MyFrame* frame = open_bench_frame();

        std::string program;
        for (int n = 1; n <= 5000; ++n) {
            program += std::to_string(n * 10) + " PRINT \"LINE " + std::to_string(n) + "\": A = A + " +
                       std::to_string(n) + "\n";
        }
        std::printf("program: 5000 lines, %zu bytes\n", program.size());
        frame->editor->SetValue(wxString::FromUTF8(program));
        frame->saved_state().mark_editor_saved_state();
        pump_until([] { return false; }, 300);

        const int n = 200;
        wxCommandEvent text_event(wxEVT_TEXT, frame->editor->GetId());
        report("on_editor_text, text as saved", time_each(n, [&] { frame->program_sync().on_editor_text(text_event); }));
        // One character more in line 2,500, as a typed key leaves it.
        frame->editor->SetInsertionPoint(frame->editor->XYToPosition(3, 2500));
        frame->editor->WriteText("X");
        pump_until([] { return false; }, 100);
        report("on_editor_text, one character typed", time_each(n, [&] { frame->program_sync().on_editor_text(text_event); }));
        report("  of which GetValue of the whole text",
               time_each(n, [&] { (void)frame->editor->GetValue().utf8_string(); }));
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(frame->editor->GetConnectWidget()));
        report("  GTK's own buffer text, for comparison", time_each(n, [&] {
                   GtkTextIter start, end;
                   gtk_text_buffer_get_bounds(buffer, &start, &end);
                   gchar* raw = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
                   std::string text(raw);
                   g_free(raw);
               }));

        const std::string changed_end = program.substr(0, program.size() - 2) + "9\n";
        const std::string longer = program + " ";
        bool sink = false;
        report("  of which the rule, equal texts",
               time_each(n, [&] { sink ^= tolvan::editor_text_is_dirty(program, program); }));
        report("  of which the rule, last character differs",
               time_each(n, [&] { sink ^= tolvan::editor_text_is_dirty(changed_end, program); }));
        report("  of which the rule, lengths differ",
               time_each(n, [&] { sink ^= tolvan::editor_text_is_dirty(longer, program); }));
        std::printf("(%d)\n", sink ? 1 : 0);

        frame->window_close().set_save_question(nullptr);
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
