// The text viewer over a real main window (recording speech backend): a
// given 5 MB text from construction to the first row the speech worker
// takes, with no start heading and with the heading on the last row; a
// row's done callback to the next row's request; and a text of 1 MB on one
// line (time to its first request, the longest stall of the event loop).
// Run under tests/run-under-x.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/my_frame.h"
#include "dialogs/text_viewer_dialog.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;

// Opens the viewer modally over the frame; returns the milliseconds from
// construction to the first request the worker takes, and the longest gap
// between 5 ms ticks while it is shown for `shown_ms`.
struct Opening {
    double first_request_ms = -1;
    double longest_stall_ms = 0;
};

Opening open_viewer(tolvan::MyFrame& frame, HeardSpeech& heard, const std::string& text,
                    std::optional<std::string> heading, double shown_ms) {
    Opening out;
    const long seen = heard.count();
    const auto t0 = Clock::now();
    tolvan::TextViewerDialog viewer(&frame, "Bench", *frame.tts_queue, frame.dialog_interrupt_event(),
                                    frame.sound_queue, frame.pronunciation_map(), true, text, std::move(heading));
    wxTimer tick;
    auto last_tick = Clock::now();
    tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const auto now = Clock::now();
        out.longest_stall_ms = std::max(out.longest_stall_ms, ms_since(last_tick, now));
        last_tick = now;
        if (out.first_request_ms < 0 && heard.count() > seen) out.first_request_ms = ms_since(t0, heard.last());
        const double shown = ms_since(t0, now);
        if ((shown > shown_ms && out.first_request_ms >= 0) || shown > 20000) viewer.close();
    });
    tick.Start(5);
    viewer.ShowModal();
    tick.Stop();
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "viewer");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        HeardSpeech heard;
        tolvan::MyFrame* frame = open_bench_frame();

        std::string text;
        long rows = 0;
        while (text.size() < 5 * 1024 * 1024) {
            text += "Row " + std::to_string(++rows) + " of a long instruction text, with some words to read.\n";
        }
        text += "The last heading";
        std::printf("5 MB text: %zu bytes, %ld rows\n", text.size(), rows + 1);

        std::vector<double> plain, last_heading;
        for (int i = 0; i < 5; ++i) {
            plain.push_back(open_viewer(*frame, heard, text, std::nullopt, 0).first_request_ms);
            last_heading.push_back(open_viewer(*frame, heard, text, "The last heading", 0).first_request_ms);
        }
        report("5 MB given text, construction to first row request", plain);
        report("5 MB, heading on the last row, to its request", last_heading);

        // Done callback to the next row's request, on the viewer's own queue.
        tolvan::SpeechQueue queue;
        tolvan::SoundQueue sounds;
        tolvan::Event interrupt;
        {
            tolvan::TextViewerDialog viewer(frame, "Bench", queue, interrupt, sounds, nullptr, true, text);
            std::vector<double> next_row;
            std::optional<tolvan::SpeechRequest> request;
            pump_until([&] { return (request = queue.try_get()).has_value(); }, 10000);
            for (int i = 0; i < 200 && request; ++i) {
                auto done = std::get<tolvan::SpeakPurgeWithHandle>(*request).on_done_cb;
                const auto t0 = Clock::now();
                done();
                request.reset();
                pump_until([&] { return (request = queue.try_get()).has_value(); }, 2000);
                next_row.push_back(ms_since(t0));
            }
            report("done callback to the next row's request (5 MB text)", next_row);
        }

        const std::string one_line(1024 * 1024, 'x');
        std::vector<double> first, stall;
        for (int i = 0; i < 3; ++i) {
            const Opening o = open_viewer(*frame, heard, one_line, std::nullopt, 3000);
            first.push_back(o.first_request_ms);
            stall.push_back(o.longest_stall_ms);
        }
        report("1 MB on one line, construction to its request", first);
        report("1 MB on one line, longest event-loop stall in 3 s shown", stall);
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
