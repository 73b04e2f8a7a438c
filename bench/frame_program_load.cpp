// Loading inside a real main window: a 5,000-line program text file, and
// the largest tokenized program that fits the memory image. Each load is
// timed from LOAD's hand-over on the GUI thread to the editor showing the
// program, and to the speech worker taking the load report. Run under
// tests/run-under-x.sh.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/evtloop.h>

#include "app/my_frame.h"
#include <wx/textctrl.h>
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "editor/program_loading.h"
#include "settings/window_settings.h"
#include "language/basic_line.h"
#include "speech/request_trace.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;

std::string program_of(int lines) {
    std::string text;
    for (int n = 1; n <= lines; ++n)
        text += std::to_string(n * 10) + " PRINT \"LINE " + std::to_string(n) + "\": A = A + " + std::to_string(n) +
                "\n";
    return text;
}

bool fits(tolvan::MyFrame& frame, int lines) {
    try {
        frame.runs().interpreter()->reset();
        frame.runs().interpreter()->load_program(tolvan::text_to_lines(program_of(lines)));
        return frame.runs().interpreter()->program_lines.size() == static_cast<std::size_t>(lines);
    } catch (const std::exception&) {
        return false;
    }
}

struct Timings {
    std::vector<double> editor;
    std::vector<double> report;
};

// `name` is loaded `loads` times; between loads the editor is emptied so
// that each load visibly fills it.
Timings time_loads(tolvan::MyFrame& frame, const std::string& name, const std::string& report, int loads) {
    std::atomic<bool> reported{false};
    tolvan::TraceListenerHandle listener = tolvan::request_trace_add_listener([&](const tolvan::TraceEntry& e) {
        // The voice is handed the line without its final full stop.
        if (e.source == "speech" && e.request.rfind("SPEAK_BLOCKING@56 " + report, 0) == 0) reported = true;
    });
    Timings timings;
    for (int i = 0; i < loads; ++i) {
        frame.editor->ChangeValue(wxString());
        pump_until([] { return false; }, 20);
        reported = false;
        const auto t0 = Clock::now();
        frame.program_loading().handle_load_command_on_main_thread(name);
        if (!pump_until([&] { return !frame.editor->IsEmpty(); }, 20000)) {
            std::fprintf(stderr, "the editor was not filled: %s\n", name.c_str());
            continue;
        }
        timings.editor.push_back(ms_since(t0));
        if (!pump_until([&] { return reported.load(); }, 20000)) {
            std::fprintf(stderr, "no report: %s\n", report.c_str());
            continue;
        }
        timings.report.push_back(ms_since(t0));
        // The return to conversational mode comes after the report.
        pump_until([] { return false; }, 100);
    }
    return timings;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "load");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        tolvan::MyFrame* frame = open_bench_frame();
        const std::filesystem::path folder = home / "programs";
        std::filesystem::create_directories(folder);
        frame->window_settings().set_programs_folder(folder);

        std::ofstream(folder / "big.txt", std::ios::binary) << program_of(5000);
        Timings text = time_loads(*frame, "big.txt", "Text file 'big.txt' loaded into the editor", 10);
        report("program text, 5,000 lines: to the editor filled", text.editor);
        report("program text, 5,000 lines: to the report spoken", text.report);

        // The largest number of these lines the image takes, written as the
        // tokenized file.
        int low = 1, high = 1;
        while (fits(*frame, high * 2) && high < (1 << 20)) high *= 2;
        high *= 2;
        while (high - low > 1) {
            const int mid = low + (high - low) / 2;
            (fits(*frame, mid) ? low : high) = mid;
        }
        fits(*frame, low);
        std::ofstream(folder / "big.bas", std::ios::binary) << frame->runs().interpreter()->serialize_program();
        std::error_code ec;
        std::printf("largest program in the image: %d lines, tokenized file %ju bytes\n", low,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(folder / "big.bas", ec)));
        const std::string what = "tokenized, " + std::to_string(low) + " lines";
        Timings tokenized = time_loads(*frame, "big.bas", "File 'big.bas' loaded successfully", 10);
        report((what + ": to the editor filled").c_str(), tokenized.editor);
        report((what + ": to the report spoken").c_str(), tokenized.report);

        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
