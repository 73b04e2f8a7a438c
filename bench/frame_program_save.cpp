// Saving inside a real main window: a 5,000-line program as program text,
// and the largest program that fits the memory image as a tokenized file,
// both read again from the editor and unchanged since the last save. Each
// save waits for the file to reach the disk. Run under tests/run-under-x.sh.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/evtloop.h>

#include "app/my_frame.h"
#include <wx/textctrl.h>
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "editor/program_saving.h"
#include "editor/saved_state.h"
#include "language/basic_line.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;

std::string program_of(int lines) {
    std::string text;
    for (int n = 1; n <= lines; ++n) {
        text += std::to_string(n * 10) + " PRINT \"LINE " + std::to_string(n) + "\": A = A + " + std::to_string(n);
        // No line break after the last line, so the editor gets no empty line at the end.
        if (n < lines) text += '\n';
    }
    return text;
}

// Tries the program in the frame's own interpreter, so whatever was loaded there is replaced, also
// when the answer is false.
bool fits(tolvan::MyFrame& frame, int lines) {
    try {
        frame.runs().interpreter()->reset();
        frame.runs().interpreter()->load_program(tolvan::text_to_lines(program_of(lines)));
        // A load that ends without an exception but keeps fewer lines does not count as fitting
        // either.
        return frame.runs().interpreter()->program_lines.size() == static_cast<std::size_t>(lines);
    } catch (const std::exception&) {
        // An exception from the load is taken as the answer "too large", which lets the search
        // below go on.
        return false;
    }
}

// `before` runs untimed ahead of each save.
std::vector<double> time_saves(tolvan::MyFrame& frame, const std::filesystem::path& path, int saves,
                               const std::function<void()>& before) {
    std::vector<double> times;
    for (int i = 0; i < saves; ++i) {
        // The callers pass {} for no preparation; calling an empty std::function would throw.
        if (before) before();
        const auto t0 = Clock::now();
        const bool saved = frame.program_saving().save_program_to_path(path);
        // Read before the result is looked at, so neither the message nor the pumping is in the
        // time. A failed save adds no entry.
        const double ms = ms_since(t0);
        if (!saved) {
            std::fprintf(stderr, "save failed: %s\n", path.c_str());
            continue;
        }
        times.push_back(ms);
        pump_until([] { return false; }, 5);
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "save");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        tolvan::MyFrame* frame = open_bench_frame();
        const std::filesystem::path folder = home / "programs";

        // ChangeValue sets the text without sending a text event, unlike SetValue.
        frame->editor->ChangeValue(wxString::FromUTF8(program_of(5000)));
        report("program text, 5,000 lines", time_saves(*frame, folder / "big.txt", 30, {}));
        // Of that, reading the editor's text.
        std::vector<double> reads;
        for (int i = 0; i < 30; ++i) {
            const auto t0 = Clock::now();
            // The time covers both fetching the text from the control and turning it into UTF-8.
            const std::string text = frame->editor->GetValue().utf8_string();
            reads.push_back(ms_since(t0));
        }
        report("  of it, the editor's text read", reads);

        // The largest number of these lines the image takes.
        int low = 1, high = 1;
        while (fits(*frame, high * 2) && high < (1 << 20)) high *= 2;
        // The loop stops at the last size that fitted, so one more doubling gives the upper bound
        // that did not fit.
        high *= 2;
        // Halves the gap while `low` fits and `high` does not. If 700 lines were the limit, the
        // doubling would end at 512 and `high` start at 1024; 512 fits, 768 does not, and so on
        // down to low = 700 and high = 701.
        while (high - low > 1) {
            const int mid = low + (high - low) / 2;
            (fits(*frame, mid) ? low : high) = mid;
        }
        // The last size tried need not be `low`, so the text is made again for the size that was
        // found.
        const std::string largest = program_of(low);
        frame->editor->ChangeValue(wxString::FromUTF8(largest));
        std::printf("largest program in the image: %d lines, %zu characters\n", low, largest.size());
        const std::string read_again = "tokenized, " + std::to_string(low) + " lines, read again";
        // Before each save the record of the text last loaded into the interpreter is dropped, so
        // no save can rely on the one before it.
        report(read_again.c_str(),
               time_saves(*frame, folder / "big.bas", 30, [&] { frame->saved_state().set_interpreter_last_loaded_text(std::nullopt); }));
        const std::string unchanged = "tokenized, " + std::to_string(low) + " lines, unchanged";
        // Has to follow the series above: the text is the same as at its last save, and here
        // nothing drops the record in between.
        report(unchanged.c_str(), time_saves(*frame, folder / "big.bas", 30, {}));
        // If the size can't be read, the call gives the largest std::uintmax_t instead of
        // throwing.
        std::error_code ec;
        std::printf("tokenized file: %ju bytes\n",
                    static_cast<std::uintmax_t>(std::filesystem::file_size(folder / "big.bas", ec)));
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
