#include "support/frame_bench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>

#include "app/app.h"
#include "app/my_frame.h"
#include "platform/voice_record.h"
#include "language/program_dir.h"

namespace tolvan::bench {
namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

double ms_since(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

bool pump_until(const std::function<bool()>& done, double limit_ms) {
    const auto t0 = Clock::now();
    for (;;) {
        if (done()) return true;
        if (ms_since(t0) > limit_ms) return false;
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void report(const char* what, std::vector<double> v) {
    if (v.empty()) {
        std::printf("%-46s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%-46s median %7.3f ms  min %7.3f ms  max %7.3f ms  (n=%zu)\n", what, v[v.size() / 2], v.front(),
                v.back(), v.size());
    std::fflush(stdout);
}

std::filesystem::path start_frame_bench(int& argc, char** argv, const char* tag) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / (std::string("tolvan-bench-") + tag + "-" + std::to_string(::getpid()));
    fs::create_directories(home / "Documents");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    tolvan::set_program_dir_for_tests(TOLVAN_STAGE_DIR);
    tolvan::early_startup();
    tolvan::activate_language("en");
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display\n");
        return {};
    }
    wxTheApp->CallOnInit();
    return home;
}

tolvan::MyFrame* open_bench_frame() {
    tolvan::FrameOptions options;
    options.make_speech_platform = []() -> std::unique_ptr<tolvan::SpeechPlatform> {
        return std::make_unique<tolvan::RecordingSpeechPlatform>();
    };
    options.show_start_boxes = false;
    options.greeting_pause_seconds = 0;
    auto* frame = new tolvan::MyFrame(nullptr, "Tolvan bench", false, std::move(options));
    pump_until([&] { return frame->prompts_prepared.load() > 0; }, 20000);
    pump_until([] { return false; }, 1500);
    return frame;
}

void close_bench_frame(tolvan::MyFrame* frame) {
    frame->Close(true);
    pump_until([] { return false; }, 1500);
}

void end_frame_bench(const std::filesystem::path& home) {
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

}  // namespace tolvan::bench
