#include "console/logic/display_output.h"

#include <utility>

#include "engine/interpreter.h"
#include "language/unicode_text.h"

namespace tolvan {

DisplayOutput::DisplayOutput(DisplayOutputHost& host, FrontEnds& front_ends, SpeechQueue& tts_queue)
    : host_(host), front_ends_(front_ends), tts_queue_(tts_queue) {}

void DisplayOutput::finish(const std::function<void()>& completion_callback) {
    if (completion_callback) host_.post(completion_callback);
}

void DisplayOutput::display_output(std::string_view text, bool add_newline, std::int64_t pitch, bool nonblocking,
                                   std::function<void()> completion_callback, std::optional<std::int64_t> cursor_row,
                                   std::optional<std::int64_t> cursor_col, bool program) {
    // Printed output of a long or endless program must not stay in the buffer.
    host_.flush_lprint_buffer();

    const bool has_sequences = text.find(SCS_MARK) != std::string_view::npos;
    const std::string display_text = has_sequences ? FrontEnds::shown_text(text) : std::string(text);
    std::string final_text = display_text;
    if (add_newline) final_text += '\n';

    // Shown before it is spoken, without waiting for the GUI thread.
    if (cursor_row && cursor_col)
        host_.post_insert(std::move(final_text), *cursor_row, *cursor_col);
    else
        host_.post_append(std::move(final_text));

    if (strip_space(text).empty()) {
        finish(completion_callback);
        return;
    }

    if (nonblocking) {
        // Purge speech at the neutral pitch; the worker posts the callback.
        tts_queue_.put(SpeakPurge{SpeechPayload(display_text), std::move(completion_callback), program});
        return;
    }

    if (host_.output_mode() != 0) {
        finish(completion_callback);
        return;
    }

    if (host_.on_gui_thread()) {
        QueuedSpeechList queued;
        front_ends_.speak_output_text(text, pitch, &queued, program);
        front_ends_.post_when_done(std::move(queued), std::move(completion_callback));
        return;
    }

    front_ends_.speak_output_text(text, pitch, nullptr, program);
    finish(completion_callback);
}

void DisplayOutput::display_output(std::string_view text, const OutputOptions& options) {
    display_output(text, options.add_newline, options.pitch_period, false, {}, options.cursor_row, options.cursor_col,
                   true);
}

void DisplayOutput::erase_output() {
    // A clear already on its way takes this request along.
    if (erase_pending_->exchange(true)) return;
    try {
        host_.post([pending = erase_pending_, host = &host_] {
            pending->store(false);
            host->clear_output();
        });
    } catch (...) {
        erase_pending_->store(false);  // nothing is on its way after all
        throw;
    }
}

}  // namespace tolvan
