// Spoken field latency: a field dialog over a real main window, its field
// holding 1,000 characters; from the key reaching the dialog (its char hook,
// before the field's key-down) to the speech worker taking the announcement
// it causes, for Shift+End
// (from the start: the count of a new selection) and Ctrl+V (a 20-character
// clipboard text pasted into the middle). Recording speech backend. Run
// under tests/run-under-x.sh.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "dialogs/spoken_field.h"
#include "input/input_line.h"
#include "window/text_clipboard.h"
#include "speech/request_trace.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;

// Filled by the trace listener and read by time_key(), which waits for the count to rise and then
// takes the time.
struct Heard {
    std::atomic<long> count{0};
    std::atomic<Clock::rep> last{0};
};

class FixedClipboard final : public tolvan::TextClipboard {
public:
    // Drops the text and reports success, so nothing copied during the run changes what is pasted.
    bool put_text(const wxString&) override { return true; }
    // The same 20 characters on every paste, whatever the desktop's clipboard holds.
    std::optional<wxString> get_text() override { return wxString(std::string(20, 'p')); }
};

class FieldDialog : public wxDialog {
public:
    explicit FieldDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Field") {
        field = new wxTextCtrl(this, wxID_ANY);
        tolvan::SpokenFieldHost host;
        host.field = field;
        // The host gets pointers to the dialog's own members, so the dialog has to outlive the
        // SpokenField.
        host.sel_from = &sel_from;
        host.sel_to = &sel_to;
        spoken = std::make_unique<tolvan::SpokenField>(std::move(host));
    }
    wxTextCtrl* field = nullptr;
    // Both are -1 at the start, and the reset before each key press puts them back to that.
    long sel_from = -1;
    long sel_to = -1;
    // Declared last and so destroyed first, while the selection members and the field it points to
    // still exist.
    std::unique_ptr<tolvan::SpokenField> spoken;
};

// The key's arrival, noted by the dialog's char hook.
struct Arrival {
    // The key code the char hook looks for; other keys leave the record alone.
    int key = 0;
    bool seen = false;
    Clock::time_point at{};
};

// Presses the key `presses` times, running `before` untimed ahead of each, and returns the
// milliseconds from the key's arrival to the announcement. A press without both is reported and
// left out, so the result can be shorter.
std::vector<double> time_key(Heard& heard, Arrival& arrival, int key, int modifiers, int presses,
                             const std::function<void()>& before) {
    std::vector<double> times;
    wxUIActionSimulator sim;
    for (int i = 0; i < presses; ++i) {
        before();
        pump_until([] { return false; }, 30);
        // Taken after the pumping, so speech that `before` sets off in that time is not mistaken
        // for the key's answer.
        const long seen = heard.count.load();
        // Sets the key and clears `seen`, which arms the char hook for one arrival.
        arrival = Arrival{key};
        // The simulator sends the key as real input, so it reaches whichever window has the focus.
        sim.Char(key, modifiers);
        if (!pump_until([&] { return heard.count.load() > seen; }, 2000) || !arrival.seen) {
            std::fprintf(stderr, "no announcement\n");
            continue;
        }
        times.push_back(ms_since(arrival.at, Clock::time_point(Clock::duration(heard.last.load()))));
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "spoken_field");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        Heard heard;
        tolvan::TraceListenerHandle listener =
            tolvan::request_trace_add_listener([&heard](const tolvan::TraceEntry& e) {
                // An interrupt is no announcement; counting it would end the wait too early.
                if (e.source != "speech" || e.request == "INTERRUPT") return;
                // Stored before the count rises, so that a reader who sees the new count does not
                // get an older time.
                heard.last = Clock::now().time_since_epoch().count();
                ++heard.count;
            });

        tolvan::MyFrame* frame = open_bench_frame();
        frame->input_line().set_clipboard(std::make_shared<FixedClipboard>());

        auto* dialog = new FieldDialog(frame);
        Arrival arrival;
        dialog->Bind(wxEVT_CHAR_HOOK, [&arrival](wxKeyEvent& event) {
            // Shift or Ctrl, pressed first by the simulator, has another key code and is passed
            // over. After the first match `seen` keeps a repeat from moving the time.
            if (event.GetKeyCode() == arrival.key && !arrival.seen) {
                arrival.seen = true;
                arrival.at = Clock::now();
            }
            // Without Skip() the key would stop at the dialog and never get to the field.
            event.Skip();
        });
        dialog->Show();
        pump_until([&] { return dialog->IsShownOnScreen(); }, 5000);
        // The simulated keys need the focus of the X server on this dialog as well as the wx focus
        // on the field.
        give_x_focus(*dialog);
        dialog->field->SetFocus();
        pump_until([&] { return wxWindow::FindFocus() == dialog->field; }, 5000);

        const wxString text(std::string(1000, 'x'));
        wxTextCtrl& field = *dialog->field;
        const auto reset = [&](long caret) {
            // `caret` is copied because it ends with the outer call, while the returned function
            // runs later; the text, the field and the dialog outlive it and are held by reference.
            return [&, caret] {
                // A paste leaves 1,020 characters, so the text is put back to 1,000 before each
                // press.
                field.ChangeValue(text);
                field.SetInsertionPoint(caret);
                dialog->sel_from = dialog->sel_to = -1;
            };
        };
        // From caret 0, Shift+End selects all 1,000 characters.
        report("Shift+End (1,000 characters, from the start)",
               time_key(heard, arrival, WXK_END, wxMOD_SHIFT, 50, reset(0)));
        // Caret 500 puts the paste in the middle, with 500 characters on either side.
        report("Ctrl+V (20 characters into 1,000)", time_key(heard, arrival, 'V', wxMOD_CONTROL, 50, reset(500)));

        dialog->Destroy();
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
