// The list of saved programs with 10,000 program files in the folder (and
// 1,000 other files beside them): listing, filtering and sorting with the
// Czech collation and with the fold, then the dialog built on the main
// window (listing included, as its opener sees it). Run under
// tests/run-under-x.sh.
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/listctrl.h>

#include "window/logic/platform_helpers.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "dialogs/logic/program_listing.h"
#include "dialogs/program_open_dialog.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;
namespace fs = std::filesystem;

// CPU time of this thread: the machine's load does not count in it.
double thread_cpu_ms() {
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500,000 ns give 2000.5.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Mixed names: accents, letter case, both extensions, Czech "ch".
void fill_folder(const fs::path& folder) {
    // Creates the missing parent folders too, and is no error when the folder exists.
    fs::create_directories(folder);
    const char* stems[] = {"hra", "Čas", "chata", "Ábel", "zápis", "Hrad", "úloha", "program"};
    for (int n = 0; n < 10000; ++n) {
        // 7919 shares no factor with 10000, so the numbers are 0 to 9999 in scattered order, each
        // once, and no two files get the same name. n = 0 gives "hra0.TXT", n = 1 "Čas7919.bas"
        // and n = 2 "chata5838.bas". The largest product, 9999 * 7919, still fits an int.
        const std::string name = std::string(stems[n % 8]) + std::to_string(n * 7919 % 10000) +
                                 (n % 3 == 0 ? ".TXT" : ".bas");
        std::ofstream(folder / name) << "10 PRINT 1\n";
    }
    // These have neither program extension, so the listing has to read their names and pass over
    // them.
    for (int n = 0; n < 1000; ++n) std::ofstream(folder / ("notes" + std::to_string(n) + ".md")) << "x";
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path home = start_frame_bench(argc, argv, "program-list");
    if (home.empty()) return 1;
    const fs::path folder = home / "programs";
    fill_folder(folder);
    tolvan::set_czech_locale_ok(tolvan::init_czech_locale_for_sort());
    {
        for (bool collation : {true, false}) {
            // The flag selects the way of sorting for the 15 listings of this pass: the collation
            // first, then the fold.
            tolvan::set_czech_locale_ok(collation);
            std::vector<double> times;
            std::size_t count = 0;
            for (int i = 0; i < 15; ++i) {
                const auto t0 = Clock::now();
                // The size is kept for the line printed below, which shows whether both passes
                // listed the same number of files.
                count = tolvan::list_program_files(folder).files.size();
                times.push_back(ms_since(t0));
            }
            std::printf("%zu program files listed\n", count);
            report(collation ? "listing and sorting, Czech collation" : "listing and sorting, fold", times);
        }
        // The loop above ends with the flag off, so it is set again for the dialogs to sort with
        // the collation.
        tolvan::set_czech_locale_ok(true);

        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        tolvan::MyFrame* frame = open_bench_frame();

        std::vector<double> built, listing_only, built_cpu, listing_cpu;
        for (int i = 0; i < 10; ++i) {
            const auto t0 = Clock::now();
            const double c0 = thread_cpu_ms();
            // The bare listing runs right before each dialog, under the same load and with the
            // folder just read. The difference between the two figures is then roughly the
            // dialog's own cost.
            tolvan::list_program_files(folder);
            listing_only.push_back(ms_since(t0));
            listing_cpu.push_back(thread_cpu_ms() - c0);
            // Fresh starting points, so that the listing above is not counted in the dialog's
            // time.
            const auto t1 = Clock::now();
            const double c1 = thread_cpu_ms();
            auto* dialog = new tolvan::ProgramOpenDialog(frame, "List of saved programs", folder, *frame->tts_queue,
                                                         *frame->tts_interrupt_event, frame->sound_queue);
            built.push_back(ms_since(t1));
            built_cpu.push_back(thread_cpu_ms() - c1);
            // One row for each program file and none for the 1,000 others. The check comes after
            // both times are taken, so it costs them nothing.
            if (dialog->file_list->GetItemCount() != 10000) std::fprintf(stderr, "rows missing\n");
            // Destroy() only schedules the deletion of a dialog; the pumping after it lets that
            // happen before the next round is timed.
            dialog->Destroy();
            pump_until([] { return false; }, 50);
        }
        std::vector<double> empty_built;
        // With no files to list, what remains is the cost of building the dialog itself.
        const fs::path empty = home / "empty";
        fs::create_directories(empty);
        for (int i = 0; i < 10; ++i) {
            const auto t0 = Clock::now();
            auto* dialog = new tolvan::ProgramOpenDialog(frame, "List of saved programs", empty, *frame->tts_queue,
                                                         *frame->tts_interrupt_event, frame->sound_queue);
            empty_built.push_back(ms_since(t0));
            dialog->Destroy();
            pump_until([] { return false; }, 50);
        }
        report("dialog built, empty folder", empty_built);
        report("listing alone (same runs)", listing_only);
        report("dialog built (listing included)", built);
        report("listing alone, CPU time", listing_cpu);
        report("dialog built, CPU time", built_cpu);

        // Done inside the block, while the event loop is still active.
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
