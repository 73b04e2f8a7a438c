#pragma once
// A real main window per test: the recording speech backend, SDL's dummy
// audio, a temporary configuration folder. Helpers press keys through the
// toolkit's input simulator, pump events until a condition holds or a time
// limit passes, and read what was spoken, played and shown.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "language/memory_map.h"
#include "platform/voice_record.h"
#include "speech/request_trace.h"

namespace tolvan::testing {

// How a purging speech request of `text` is traced.
inline std::string purge(const std::string& text) { return "SPEAK_PURGE " + text; }

// Wall time in milliseconds, as the recording voice stamps its calls.
inline long long voice_clock_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The interface language `code` from the catalogs staged beside the
// program, the toolkit's own texts included.
void use_language(const std::string& code);

// The display's keyboard layout, set by name (setxkbmap); GTK is waited
// for until it knows the layout's `letter` (a GDK key value).
bool use_layout(const std::string& layout, unsigned letter);

// Runs pending GUI events (posted calls, timers, X events) until `done`
// holds or `limit` passes; true when it holds.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
// Runs pending GUI events for about `time`.
void pump_for(std::chrono::milliseconds time);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window (once per test).
    MyFrame& open_window(FrameOptions options = {});
    void close_window();

    // Keys through the toolkit's simulator into the focused control.
    void type_text(const std::string& text);
    void press_key(int key_code, int modifiers = 0);
    // Types a line and presses Enter.
    void enter_line(const std::string& text) {
        type_text(text);
        press_key(WXK_RETURN);
    }
    // The input field's text.
    std::string field() const { return frame->input_field->GetValue().utf8_string(); }

    // Requests the workers took, in order ("SPEAK_BLOCKING@56 4", "CLICK 2").
    std::vector<std::string> requests() const;
    // The requests from the `first` on, but the cuts (INTERRUPT) between them.
    std::vector<std::string> requests_but_cuts_since(std::size_t first) const;
    // Texts handed to the voice, in order.
    std::vector<std::string> spoken() const;
    // Waits until a request equal to `request` was taken.
    bool wait_for_request(const std::string& request, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits until the voice was handed a text containing `fragment`.
    bool wait_for_spoken(const std::string& fragment, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The calls the voice was given from the first one holding `fragment`
    // on; empty while none does.
    std::vector<RecordedSpeak> calls_from(const std::string& fragment) const;
    // The output area's text as the control holds it.
    std::string output_text() const;

    // The first-run question and the after-update notice show only in the
    // tests that ask for them; the restart by the installer likewise.
    bool start_boxes = false;
    bool post_update_restart = false;
    // The question about unsaved changes at a close, likewise (a program
    // set in the editor counts as unsaved).
    bool save_question = false;
    // How long the recording voice takes a character: more than the 1 ms
    // for a test that needs speech still going when a key comes.
    double voice_ms_per_char = 1.0;

    std::filesystem::path temp_dir;
    MyFrame* frame = nullptr;
    std::shared_ptr<RecordingLog> speech_log;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    TraceListenerHandle listener_;
    std::vector<std::pair<std::string, std::string>> saved_env_;
};

}  // namespace tolvan::testing
