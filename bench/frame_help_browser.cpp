// The voiced help browser built on the main window with the shipped help:
// its construction reads the index and every page on the GUI thread. Wall
// time and the GUI thread's CPU time per construction, and the logic alone
// (the index and pages read and scanned). Run under tests/run-under-x.sh.
#include <time.h>

#include <cstdio>
#include <vector>

#include <wx/evtloop.h>

#include "app/my_frame.h"
#include "help/help_topics_dialog.h"
#include "help/logic/help_topics.h"
#include "language/lang.h"
#include "language/program_dir.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;

double thread_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const auto home = start_frame_bench(argc, argv, "help-browser");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        tolvan::MyFrame* frame = open_bench_frame();
        const auto folder = tolvan::help_language_folder(tolvan::program_dir() / "Help", tolvan::get_language());
        std::printf("%zu topics in %s\n", tolvan::build_help_topics(folder).size(), folder.c_str());

        std::vector<double> built, built_cpu;
        for (int i = 0; i < 20; ++i) {
            const auto t0 = Clock::now();
            const double c0 = thread_cpu_ms();
            auto* dialog = new tolvan::HelpTopicsDialog(frame, *frame->tts_queue, frame->sound_queue,
                                                        *frame->tts_interrupt_event);
            built.push_back(ms_since(t0));
            built_cpu.push_back(thread_cpu_ms() - c0);
            dialog->Destroy();
            pump_until([] { return false; }, 50);
        }
        report("help browser built (shipped help)", built);
        report("help browser built, CPU time", built_cpu);
        report("topics read and scanned", time_each(20, [&] { (void)tolvan::build_help_topics(folder); }));
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
