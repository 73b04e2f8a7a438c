// The real delay of the window's one-shot key timers during a run: a lone
// Left to its stored code (the 20 ms combination evaluation), a lone Right
// (30 ms), and a lone Up to the opened virtual screen (the 50 ms review
// wait); 200 presses each, with the program idle (10 GOTO 10) and while it
// prints. The key events are handed to the window's handlers directly.
// Run under tests/run-under-x.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "app/app.h"
#include "app/my_frame.h"
#include <wx/textctrl.h>
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "console/program_runs.h"
#include "input/keyboard.h"
#include "console/virtual_screen.h"
#include "support/frame_bench.h"
#include "language/program_dir.h"
#include "platform/voice_record.h"

namespace {

using namespace tolvan::bench;




wxKeyEvent key_event(wxEventType type, int code) {
    wxKeyEvent event(type);
    event.m_keyCode = code;
    return event;
}

bool key_stored(tolvan::MyFrame& f) { return f.keyboard().key_buffered(); }

void empty_key_buffer(tolvan::MyFrame& f) { f.keyboard().clear_key_buffer(); }


// Times in milliseconds, one entry per press that took effect. A press that times out adds
// nothing, so a vector can hold fewer entries than there were presses.
struct Figures {
    std::vector<double> left, right, review;
};

// The program keeps running while the keys come; it reads none of them.
Figures measure(const std::string& program, int presses) {
    // The recording backend stands in for a real speech engine, and the start boxes and the
    // greeting pause are switched off, so neither has to be waited out before the program runs.
    tolvan::FrameOptions options;
    options.make_speech_platform = [] { return std::make_unique<tolvan::RecordingSpeechPlatform>(); };
    options.show_start_boxes = false;
    options.greeting_pause_seconds = 0;
    auto* frame = new tolvan::MyFrame(nullptr, "Tolvan bench", false, std::move(options));
    pump_until([&] { return frame->console().prompts_prepared() > 0; }, 20000);
    pump_until([] { return false; }, 500);
    frame->editor->SetValue(wxString::FromUTF8(program));
    frame->runs().run_program();
    // No key may come before the run loop is active, because the figures are meant for a running
    // program. The 200 ms after it let the start settle.
    pump_until([&] { return frame->runs().interpreter()->run_loop_active(); }, 5000);
    pump_until([] { return false; }, 200);

    Figures f;
    // The buffer is emptied first because a code left by the previous press would satisfy
    // key_stored at once and give a time near zero. The clock starts after the event is built and
    // stops when pump_until sees the stored code. The key is released only after that, so the
    // press stays a lone, held key while its timer runs.
    const auto combo = [&](int code, std::vector<double>& out) {
        empty_key_buffer(*frame);
        wxKeyEvent down = key_event(wxEVT_KEY_DOWN, code);
        const auto t0 = Clock::now();
        frame->keyboard().arrow_space_key_down(down, code);
        if (pump_until([&] { return key_stored(*frame); }, 1000)) out.push_back(ms_since(t0));
        wxKeyEvent up = key_event(wxEVT_KEY_UP, code);
        frame->keyboard().on_key_up(up);
        pump_until([] { return false; }, 5);
    };
    for (int i = 0; i < presses; ++i) {
        combo(WXK_LEFT, f.left);
        combo(WXK_RIGHT, f.right);
    }
    // Up goes through on_key_down, not arrow_space_key_down as Left and Right do. An opened screen
    // must be closed before the next press, otherwise active() would already be true and the wait
    // would end immediately.
    for (int i = 0; i < presses; ++i) {
        wxKeyEvent down = key_event(wxEVT_KEY_DOWN, WXK_UP);
        wxKeyEvent up = key_event(wxEVT_KEY_UP, WXK_UP);
        const auto t0 = Clock::now();
        frame->keyboard().on_key_down(down);
        const bool opened = pump_until([&] { return frame->virtual_screen().active(); }, 1000);
        if (opened) f.review.push_back(ms_since(t0));
        frame->keyboard().on_key_up(up);
        if (opened) frame->virtual_screen().exit_virtual_screen();
        pump_until([] { return false; }, 20);
    }
    // Both measured programs loop forever, so the run has to be interrupted. The frame is closed
    // after the running flag clears or 5 seconds have passed, and the last pumping lets wxWidgets
    // handle the pending close and deletion.
    frame->runs().on_interrupt_program();
    pump_until([&] { return !frame->runs().interpreter_is_running().load(); }, 5000);
    frame->Close(true);
    pump_until([] { return false; }, 500);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "combo");
    if (home.empty()) return 1;
    // An argument that is not a number becomes 0 through atoi, and then both press loops are
    // skipped.
    const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        // The two measurements run one after the other, each with a frame of its own that
        // measure() closes before it returns.
        const Figures idle = measure("10 GOTO 10", presses);
        const Figures printing = measure("10 PRINT I\n20 I=I+1\n30 GOTO 10", presses);
        report("Left -> code stored (20 ms), idle", idle.left);
        report("Right -> code stored (30 ms), idle", idle.right);
        report("Up -> review open (50 ms), idle", idle.review);
        report("Left -> code stored (20 ms), printing", printing.left);
        report("Right -> code stored (30 ms), printing", printing.right);
        report("Up -> review open (50 ms), printing", printing.review);
    }
    // The inner block has ended by now, so the event loop is gone before the application is shut
    // down. The home folder goes last, and the error code keeps a failed removal from throwing.
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
