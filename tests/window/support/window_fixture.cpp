/*
 * Gives each window test its own folders and a real main window, runs the GUI loop by hand, and
 * collects what was requested and spoken. SetUp redirects the environment before a window is
 * opened; TearDown closes the window first and then undoes the rest. The waits all go through
 * pump_until, because the test body shares the thread with the GUI and nothing would be handled
 * while it merely slept. Results come from two records: the mutex-guarded list of traced speech
 * and sound requests, and the recording voice's log.
 */
#include "window/support/window_fixture.h"

#include "window/support/modal_answerer.h"

#include <cstdlib>
#include <thread>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>

#include "app/app.h"
#include "app/window_close.h"
#include "language/lang.h"
#include "language/program_dir.h"
#include "support/test_folder_name.h"

namespace tolvan::testing {

void use_language(const std::string& code) {
    set_locale_dir_for_tests((std::filesystem::path(TOLVAN_STAGE_DIR) / "locales").string());
    activate_language(code);
    install_toolkit_translations(code);
}

bool use_layout(const std::string& layout, unsigned letter) {
    if (std::system(("setxkbmap " + layout).c_str()) != 0) return false;
    // GTK learns of the new layout through X events, so the lookup is repeated while events are
    // pumped. The result is false when setxkbmap fails or the default limit passes first.
    return pump_until([letter] {
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        const bool known = gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                                             letter, &keys, &count);
        g_free(keys);
        return known;
    });
}

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The condition is tested before the deadline, so a zero limit still checks it once, and a
        // condition met during the last round still counts.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
        // A short sleep keeps the loop from spinning and leaves time to the worker threads.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void pump_for(std::chrono::milliseconds time) {
    // A condition that never holds makes the loop run for the full time.
    pump_until([] { return false; }, time);
}

void WindowTest::SetUp() {
    temp_dir = std::filesystem::temp_directory_path() /
               ("tolvan-window-" + std::to_string(::getpid()) + "-" +
                tolvan::test::test_folder_name());
    // The process id keeps parallel runs apart; a folder left by an earlier process with the same
    // id is cleared here.
    std::filesystem::remove_all(temp_dir);
    std::filesystem::create_directories(temp_dir / "home" / "Documents");
    std::filesystem::create_directories(temp_dir / "config");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const char* v = std::getenv(name);
        // Stored as string copies, because the setenv calls below may invalidate the pointers
        // getenv returned.
        saved_env_.emplace_back(name, v ? v : "");
    }
    ::setenv("HOME", (temp_dir / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (temp_dir / "config").c_str(), 1);
    // A downloaded installer's folder.
    ::setenv("XDG_CACHE_HOME", (temp_dir / "cache").c_str(), 1);
    set_program_dir_for_tests(TOLVAN_STAGE_DIR);
    listener_ = request_trace_add_listener([this](const TraceEntry& e) {
        if (e.source != "speech" && e.source != "sound") return;
        // Entries can arrive from the worker threads while the test reads, so this lock pairs with
        // the one in requests().
        std::lock_guard lock(mutex_);
        requests_.push_back(e.request);
    });
}

void WindowTest::TearDown() {
    close_window();
    // The listener captures this fixture and must not outlive it. Dropping it after the window has
    // closed keeps the requests of the closing in the record.
    listener_.reset();
    for (const auto& [name, value] : saved_env_) ::setenv(name.c_str(), value.c_str(), 1);
    std::error_code ec;
    // With an error code the removal does not throw, so a failure here cannot abort the teardown.
    std::filesystem::remove_all(temp_dir, ec);
}

MyFrame& WindowTest::open_window(FrameOptions options) {
    RecordingOptions ro;
    ro.ms_per_char = voice_ms_per_char;
    // A platform supplied by the test is left alone; speech_log then stays unset and spoken()
    // returns an empty list.
    if (!options.make_speech_platform) {
        auto made = std::make_shared<RecordingSpeechPlatform>(ro);
        speech_log = made->log();
        options.make_speech_platform = [made]() -> std::unique_ptr<SpeechPlatform> {
            return std::make_unique<RecordingSpeechPlatform>(*made);
        };
    }
    // The fixture's flags and voice speed are read only in this method, so a test has to set them
    // before it opens the window.
    options.show_start_boxes = start_boxes;
    frame = new MyFrame(nullptr, "Tolvan test", post_update_restart, std::move(options));
    if (!save_question) frame->window_close().set_save_question(nullptr);
    // No window manager runs under Xvfb: give the window the X focus.
    pump_until([&] { return frame->IsShownOnScreen(); }, std::chrono::seconds(5));
    // X gives the input focus only to a viewable window, hence the wait before this call.
    give_x_focus(*frame);
    frame->Raise();
    pump_for(std::chrono::milliseconds(50));
    frame->input_field->SetFocus();
    pump_for(std::chrono::milliseconds(20));
    return *frame;
}

void WindowTest::close_window() {
    if (!frame) return;
    // Shared with the handler, which may still run after the wait below has timed out and this
    // method has returned.
    auto destroyed = std::make_shared<bool>(false);
    frame->Bind(wxEVT_DESTROY, [destroyed, f = frame](wxWindowDestroyEvent& e) {
        // Destroy events of child windows propagate up to the frame, so only the frame's own event
        // counts.
        if (e.GetEventObject() == f) *destroyed = true;
        e.Skip();
    });
    // A test's own close does not stop at the question about unsaved changes.
    frame->window_close().set_save_question(nullptr);
    // A forced close cannot be vetoed. The frame is really deleted later, from the event loop,
    // which is why the pump follows.
    frame->Close(true);
    pump_until([&] { return *destroyed; }, std::chrono::seconds(10));
    pump_for(std::chrono::milliseconds(10));
    // wxWidgets has deleted the frame by itself; the null pointer makes a second call, such as the
    // one in TearDown, do nothing.
    frame = nullptr;
}

void WindowTest::type_text(const std::string& text) {
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    pump_for(std::chrono::milliseconds(30));
}

void WindowTest::press_key(int key_code, int modifiers) {
    wxUIActionSimulator sim;
    sim.Char(key_code, modifiers);
    // Lets the simulated key travel through the X server and reach the control. Speech it causes
    // may come later, which is what the wait methods are for.
    pump_for(std::chrono::milliseconds(30));
}

std::vector<std::string> WindowTest::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> WindowTest::requests_but_cuts_since(std::size_t first) const {
    // Works on a snapshot, since the list can grow meanwhile. For INTERRUPT, CLICK 2, INTERRUPT
    // from 0 the result is CLICK 2 alone; a start past the end gives an empty list.
    const std::vector<std::string> all = requests();
    std::vector<std::string> out;
    for (std::size_t i = first; i < all.size(); ++i)
        if (all[i] != "INTERRUPT") out.push_back(all[i]);
    return out;
}

std::vector<std::string> WindowTest::spoken() const {
    std::vector<std::string> out;
    if (!speech_log) return out;
    for (const RecordedSpeak& call : speech_log->calls()) out.push_back(call.text);
    return out;
}

bool WindowTest::wait_for_request(const std::string& request, std::chrono::milliseconds limit) {
    return pump_until(
        [&] {
            // Searches the whole record since SetUp, so an equal request made before the call
            // satisfies the wait at once.
            for (const std::string& r : requests()) {
                if (r == request) return true;
            }
            return false;
        },
        limit);
}

std::vector<RecordedSpeak> WindowTest::calls_from(const std::string& fragment) const {
    std::vector<RecordedSpeak> from;
    for (const RecordedSpeak& call : speech_log->calls())
        if (!from.empty() || call.text.find(fragment) != std::string::npos) from.push_back(call);
    return from;
}

bool WindowTest::wait_for_spoken(const std::string& fragment, std::chrono::milliseconds limit) {
    return pump_until(
        [&] {
            for (const std::string& s : spoken()) {
                // A part of the text is enough here, while wait_for_request wants the whole
                // request equal.
                if (s.find(fragment) != std::string::npos) return true;
            }
            return false;
        },
        limit);
}

std::string WindowTest::output_text() const {
    return frame ? frame->output_text->GetValue().utf8_string() : std::string();
}

}  // namespace tolvan::testing
