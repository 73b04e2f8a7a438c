#pragma once
// The output area as the emulated machine's screen: the one screen text the
// control shows, the writes queued for it from any thread, and the
// show-and-speak path (DisplayOutput) that program output and window
// messages take.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/logic/display_output.h"

class wxTextCtrl;

namespace tolvan {

class OutputAreaHost;
class WindowServices;

class OutputArea : private DisplayOutputHost {
public:
    // The window, the host and the front-ends must outlive this object.
    OutputArea(WindowServices& window, std::unique_ptr<OutputAreaHost> host, FrontEnds& front_ends);
    ~OutputArea() override;
    OutputArea(const OutputArea&) = delete;
    OutputArea& operator=(const OutputArea&) = delete;

    // GUI thread, once the control exists: the control that shows the screen.
    void attach_control(wxTextCtrl* output_text);
    // The window is closing: a producer waiting for the screen to catch up
    // goes on without waiting.
    void stop_waiting();

    // Any thread: shows `text` and speaks it (see DisplayOutput).
    void display_output(const std::string& text, bool add_newline = true, std::int64_t pitch = 56,
                        bool nonblocking = false, std::function<void()> completion_callback = {},
                        std::optional<std::int64_t> cursor_row = std::nullopt,
                        std::optional<std::int64_t> cursor_col = std::nullopt);
    // The interpreter's output callback (its thread).
    void display_program_output(const std::string& text, const OutputOptions& options);
    // The interpreter's erase callback (any thread).
    void erase_output();

    // GUI thread: the screen changed at once.
    void simple_append(const std::string& text);
    // A window message (an end message, "Ready", a notice): appended as
    // simple_append does, but on a row of its own when the last row holds
    // text, such as a prompt still waiting for its answer.
    void append_message(const std::string& text);
    void insert_text_at_position(const std::string& text, std::int64_t row, std::int64_t col);
    // Empties the output area; every change of it goes through here or the
    // operations above, so the screen text stays one.
    void clear_output_area();
    // The screen text as the output area shows it (GUI thread).
    std::string output_screen_text() const;

    // Any thread: an append or a positioned write for the screen. Writes
    // queued before the GUI thread gets to them are applied together, with
    // one update of the control, so a flood of output never holds up keys.
    void queue_screen_append(std::string text);
    void queue_message_append(std::string text);
    void queue_screen_insert(std::string text, std::int64_t row, std::int64_t col);

private:
    enum class WriteKind { append, message, positioned };
    struct ScreenWrite {
        std::string text;
        WriteKind kind = WriteKind::append;
        std::int64_t row = 0, col = 0;
        std::string applied_to(const std::string& screen) const;
    };
    void queue_screen_write(ScreenWrite write);
    // GUI thread: applies the queued writes, in order.
    void apply_screen_writes();
    void set_output_text(const std::string& text);

    // What DisplayOutput asks of the screen.
    void post_append(std::string text) override;
    void post_insert(std::string text, std::int64_t row, std::int64_t col) override;
    void post(std::function<void()> fn) override;
    void clear_output() override;
    void flush_lprint_buffer() override;
    std::int64_t output_mode() const override;
    bool on_gui_thread() const override;

    WindowServices& window_;
    std::unique_ptr<OutputAreaHost> host_;
    wxTextCtrl* output_text_ = nullptr;
    std::unique_ptr<DisplayOutput> display_output_;
    std::string screen_text_;  // GUI thread
    std::mutex screen_writes_mutex_;
    std::vector<ScreenWrite> screen_writes_;
    std::condition_variable screen_writes_applied_;
    bool screen_flush_posted_ = false;
    std::atomic<bool> stopped_{false};
};

}  // namespace tolvan
