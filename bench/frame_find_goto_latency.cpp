// Find and go to line inside a real main window holding a 5,000-line
// program: F3 pressed through the X server (XTest) to the speech worker
// taking the line announcement, with the only occurrence near the end and
// with a wrap over the whole text; the program line map of the editor text;
// and go to line from the dialog's OK to the line announcement. Recording
// speech backend. Run under tests/run-under-x.sh.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/modalhook.h>

#include "app/my_frame.h"
#include <wx/textctrl.h>
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "editor/editor_commands.h"
#include "dialogs/line_entry_dialog.h"
#include "editor/logic/program_line_map.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;

// Answers the go-to dialog with `digits` from inside its modal loop and
// notes when OK was given.
class GotoAnswer : public wxModalDialogHook {
public:
    explicit GotoAnswer(std::string digits) : digits_(std::move(digits)) { Register(); }
    ~GotoAnswer() override { Unregister(); }
    Clock::time_point ok_at;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* entry = dynamic_cast<tolvan::SearchTextDialog*>(dialog)) {
            entry->CallAfter([this, entry] {
                entry->txt_search->ChangeValue(wxString::FromUTF8(digits_));
                ok_at = Clock::now();
                entry->on_ok();
            });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::string digits_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "find");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        HeardSpeech heard;
        // Mixed case, so the search lower-cases every character; one Stop.
        std::string program;
        for (int n = 1; n <= 5000; ++n) {
            program += std::to_string(n * 10) + (n == 4990 ? " Stop" : " Print \"Line ") + std::to_string(n) +
                       "\": A = A + " + std::to_string(n) + "\n";
        }
        std::printf("program: 5000 lines, %zu bytes\n", program.size());
        tolvan::MyFrame* frame = open_editor_bench_frame(program);
        wxTextCtrl& ed = *frame->editor;
        const long stop_row = ed.XYToPosition(0, 4989);
        const auto at = [&ed](long pos) { return [&ed, pos] { ed.SetInsertionPoint(pos); }; };

        frame->editor_commands().set_search_text("STOP");
        report("F3 to the line, found 4,989 lines below", time_key_to_speech(*frame, heard, WXK_F3, 0, 30, at(0)));
        report("F3 to the line, wrapped from line 4,991",
               time_key_to_speech(*frame, heard, WXK_F3, 0, 30, at(ed.XYToPosition(0, 4990))));
        std::printf("(caret after the wrap %ld, occurrence at %ld)\n", ed.GetInsertionPoint(), stop_row + 6);

        std::vector<double> map_times;
        std::size_t entries = 0;
        for (int i = 0; i < 50; ++i) {
            const auto t0 = Clock::now();
            entries += tolvan::get_program_line_map(ed.GetValue().utf8_string()).size();
            map_times.push_back(ms_since(t0));
        }
        report("line map, editor text read included", map_times);
        std::printf("(%zu entries a map)\n", entries / 50);

        std::vector<double> goto_times;
        for (int i = 0; i < 20; ++i) {
            ed.SetInsertionPoint(0);
            pump_until([] { return false; }, 30);
            GotoAnswer answer("49900");
            const long seen = heard.count();
            frame->editor_commands().on_goto_line();  // returns once the dialog has closed
            // The dialog is gone before its prompt is due: the line is the first speech.
            if (!pump_until([&] { return heard.count() > seen; }, 2000) || ed.GetInsertionPoint() != stop_row) {
                std::fprintf(stderr, "go to line did not land\n");
                continue;
            }
            goto_times.push_back(ms_since(answer.ok_at, heard.last()));
        }
        report("go to line 49900, OK to the line", goto_times);

        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
