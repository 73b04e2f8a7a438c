#pragma once
// Program output and window messages on their way to the screen and the
// voice (the window's `_display_output`), and the erase of the screen.
// Callable on any thread: the screen work is posted to the GUI thread; the
// speech goes through the front-ends. Off the GUI thread the caller returns
// when the text has been spoken (program output goes at the speed of
// speech); on the GUI thread the same requests are queued and not waited
// for, so the window never stalls on its own voice.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "speech/front_ends.h"
#include "speech/speech_requests.h"
#include "speech/speech_sequences.h"

namespace tolvan {

struct OutputOptions;

// What the output path needs of the main window.
class DisplayOutputHost {
public:
    virtual ~DisplayOutputHost() = default;

    // Prints pending LPRINT text; a failure goes back to the caller.
    virtual void flush_lprint_buffer() = 0;
    // Post simple_append(text) / insert_text_at_position(text, row, col) to
    // the GUI thread, in the order of the calls.
    virtual void post_append(std::string text) = 0;
    virtual void post_insert(std::string text, std::int64_t row, std::int64_t col) = 0;
    // Runs `fn` on the GUI thread soon, after the calls posted before it.
    virtual void post(std::function<void()> fn) = 0;
    // Empties the output area. GUI thread only.
    virtual void clear_output() = 0;
    // The interpreter's output mode (0 speaks, 1 only shows); 0 without one.
    virtual std::int64_t output_mode() const = 0;
    virtual bool on_gui_thread() const = 0;
};

class DisplayOutput {
public:
    // The host, the front-ends and the speech queue must outlive this object.
    DisplayOutput(DisplayOutputHost& host, FrontEnds& front_ends, SpeechQueue& tts_queue);

    // Shows `text` without its speech control sequences, with a line feed
    // after it when `add_newline`, at the end of the screen or, given both,
    // at the CURSOR position; then speaks it at the pitch period `pitch`,
    // carrying out its sequences. `nonblocking` speaks it as purge speech
    // and returns at once (in MODE 1 too). `completion_callback` is posted
    // to the GUI thread once the text has been spoken, or at once when
    // nothing is spoken. `program`: what a program or a typed command says,
    // which the user's own speech goes before (is_program_speech).
    void display_output(std::string_view text, bool add_newline = true, std::int64_t pitch = NEUTRAL_PITCH_PERIOD,
                        bool nonblocking = false, std::function<void()> completion_callback = {},
                        std::optional<std::int64_t> cursor_row = std::nullopt,
                        std::optional<std::int64_t> cursor_col = std::nullopt, bool program = false);
    // The interpreter's output callback: program speech.
    void display_output(std::string_view text, const OutputOptions& options);

    // The interpreter's erase callback: posts one clear of the screen; more
    // requests before it has run are merged into it.
    void erase_output();
    bool erase_pending() const { return erase_pending_->load(); }

private:
    void finish(const std::function<void()>& completion_callback);

    DisplayOutputHost& host_;
    FrontEnds& front_ends_;
    SpeechQueue& tts_queue_;
    std::shared_ptr<std::atomic<bool>> erase_pending_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tolvan
