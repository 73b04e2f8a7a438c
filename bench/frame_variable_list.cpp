// The debugger's variable list with 2,000 variables and arrays (1,000
// scalars of both kinds, 1,000 arrays of one to three dimensions, a few
// watched): the dialog built on the main window as its opener builds it,
// wall time and the GUI thread's CPU time. Run under tests/run-under-x.sh.
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/listctrl.h>

#include "app/my_frame.h"
#include "console/program_runs.h"
#include "dialogs/variable_list_dialog.h"
#include "engine/interpreter.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;

double thread_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Two-character keys as the interpreter makes them, with and without "$".
std::string key_for(int n) {
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string key{letters[n / 36 % 26], letters[n % 36]};
    if (n >= 900) key += "$";
    return key;
}

void fill(tolvan::TolvanInterpreter& in) {
    for (int n = 0; n < 1000; ++n) {
        const std::string key = key_for(n);
        if (key.ends_with('$')) in.scalar_vars[key] = std::string("text ") + std::to_string(n);
        else in.scalar_vars[key] = n * 0.5;
        const std::vector<std::int64_t> bounds(static_cast<std::size_t>(n % 3 + 1), 4);
        in.array_vars.emplace(key, tolvan::BasicArray(bounds, key.ends_with('$')));
        if (n % 50 == 0) in.toggle_watch(key, "scalar");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto home = start_frame_bench(argc, argv, "variable-list");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        tolvan::MyFrame* frame = open_bench_frame();
        tolvan::TolvanInterpreter& in = *frame->runs().interpreter();
        fill(in);
        std::printf("%zu rows\n", in.list_variables().size());

        std::vector<double> built, built_cpu;
        for (int i = 0; i < 10; ++i) {
            const auto t0 = Clock::now();
            const double c0 = thread_cpu_ms();
            auto* dialog = new tolvan::VariableListDialog(frame, in, 1500);
            built.push_back(ms_since(t0));
            built_cpu.push_back(thread_cpu_ms() - c0);
            if (dialog->item_list->GetItemCount() != 2000) std::fprintf(stderr, "rows missing\n");
            dialog->Destroy();
            pump_until([] { return false; }, 50);
        }
        report("variable list built, 2,000 rows", built);
        report("variable list built, CPU time", built_cpu);
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
