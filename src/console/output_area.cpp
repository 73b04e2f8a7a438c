// The output area as the emulated machine's screen.
#include "console/output_area.h"

#include <algorithm>
#include <chrono>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "console/logic/output_screen.h"
#include "console/output_area_host.h"
#include "speech/request_trace.h"

namespace tolvan {
namespace {

constexpr int kScreenFrameMs = 10;

// GTK cuts a text at its first NUL.
wxString to_control_text(const std::string& utf8) {
    std::string text = utf8;
    std::size_t pos = 0;
    while ((pos = text.find('\0', pos)) != std::string::npos) {
        text.replace(pos, 1, "\xEF\xBF\xBD");
        // The replacement character takes three bytes where the NUL took one, so the search
        // resumes behind all three: in "A\0B" the NUL at 1 becomes bytes 1 to 3 and the next
        // search starts at 4.
        pos += 3;
    }
    return wxString::FromUTF8(text);
}

// A negative row or column counts as 0; cast directly, -1 would wrap to the largest std::size_t.
std::size_t from_zero(std::int64_t n) { return static_cast<std::size_t>(std::max<std::int64_t>(n, 0)); }

}  // namespace

// DisplayOutput receives this object as its host before the screen text, the mutex and the queue
// are constructed, since they are declared after it; its constructor must not call back into the
// host.
OutputArea::OutputArea(WindowServices& window, std::unique_ptr<OutputAreaHost> host, FrontEnds& front_ends)
    : window_(window),
      host_(std::move(host)),
      display_output_(std::make_unique<DisplayOutput>(static_cast<DisplayOutputHost&>(*this), front_ends,
                                                     window.speech_queue())) {}

// Defined here because the header only forward-declares OutputAreaHost, and deleting it through
// the unique_ptr needs the complete type.
OutputArea::~OutputArea() = default;

// Must come before the first screen change: set_output_text uses the pointer without a null check.
void OutputArea::attach_control(wxTextCtrl* output_text) { output_text_ = output_text; }

void OutputArea::stop_waiting() {
    stopped_ = true;
    {
        // Taking the mutex, even for nothing, closes the gap in which a producer has read stopped_
        // as false but is not waiting yet; the notification would otherwise miss it.
        std::lock_guard lock(screen_writes_mutex_);
    }
    screen_writes_applied_.notify_all();
}

void OutputArea::display_output(const std::string& text, bool add_newline, std::int64_t pitch, bool nonblocking,
                                std::function<void()> completion_callback, std::optional<std::int64_t> cursor_row,
                                std::optional<std::int64_t> cursor_col) {
    display_output_->display_output(text, add_newline, pitch, nonblocking, std::move(completion_callback), cursor_row,
                                    cursor_col);
}

void OutputArea::display_program_output(const std::string& text, const OutputOptions& options) {
    display_output_->display_output(text, options);
}

void OutputArea::erase_output() { display_output_->erase_output(); }

void OutputArea::set_output_text(const std::string& text) {
    // An unchanged text leaves the control and its caret alone and is not traced.
    if (text == screen_text_) return;
    screen_text_ = text;
    // ChangeValue, unlike SetValue, sends no text-changed event. Only the control's copy has its
    // NULs replaced; screen_text_ keeps them.
    output_text_->ChangeValue(to_control_text(text));
    output_text_->SetInsertionPointEnd();
    trace_screen_changed(text);
}

std::string OutputArea::ScreenWrite::applied_to(const std::string& screen) const {
    switch (kind) {
        case WriteKind::append: return screen_append(screen, text);
        case WriteKind::message: return screen_append_message(screen, text);
        case WriteKind::positioned: return screen_insert_at(screen, text, from_zero(row), from_zero(col));
    }
    return screen;
}

void OutputArea::simple_append(const std::string& text) {
    // Writes already queued are older than this one, so they go on the screen first; this happens
    // even when the text is empty.
    apply_screen_writes();
    if (text.empty()) return;
    set_output_text(screen_append(screen_text_, text));
}

void OutputArea::append_message(const std::string& text) {
    apply_screen_writes();
    if (text.empty()) return;
    set_output_text(screen_append_message(screen_text_, text));
}

void OutputArea::insert_text_at_position(const std::string& text, std::int64_t row, std::int64_t col) {
    apply_screen_writes();
    // An empty text is not skipped here, and the host is told even if the screen stays the same.
    set_output_text(screen_insert_at(screen_text_, text, from_zero(row), from_zero(col)));
    host_->positioned_output_shown();
}

void OutputArea::queue_screen_append(std::string text) { queue_screen_write(ScreenWrite{std::move(text)}); }

void OutputArea::queue_message_append(std::string text) {
    queue_screen_write(ScreenWrite{std::move(text), WriteKind::message});
}

void OutputArea::queue_screen_insert(std::string text, std::int64_t row, std::int64_t col) {
    queue_screen_write(ScreenWrite{std::move(text), WriteKind::positioned, row, col});
}

void OutputArea::queue_screen_write(ScreenWrite write) {
    // A producer far ahead of the screen (a MODE 1 loop) waits for it, so
    // the queue and each update of the control stay small.
    constexpr std::size_t kMostQueued = 2048;
    bool post_flush = false;
    {
        std::unique_lock lock(screen_writes_mutex_);
        // The GUI thread is the one that empties the queue, so waiting here would block it on
        // itself; it may therefore exceed the limit.
        if (!window_.on_gui_thread()) {
            while (screen_writes_.size() >= kMostQueued && !stopped_) {
                // Waiting releases the mutex so that the flush can take the queue. The loop checks
                // the size again after each wake-up, since another producer may have filled the
                // queue first.
                screen_writes_applied_.wait_for(lock, std::chrono::milliseconds(50));
            }
        }
        screen_writes_.push_back(std::move(write));
        // Only the first write after a flush posts a timer; three writes within 10 ms share one.
        post_flush = !screen_flush_posted_;
        screen_flush_posted_ = true;
    }
    // The update waits a frame's time for the writes after it, and goes
    // through a timer, which the toolkit serves alongside the keys; posted
    // calls back to back would keep the keys waiting.
    if (post_flush) window_.post_delayed(kScreenFrameMs, [this] { apply_screen_writes(); });
}

void OutputArea::apply_screen_writes() {
    std::vector<ScreenWrite> writes;
    {
        std::lock_guard lock(screen_writes_mutex_);
        // Swapping keeps the lock short: producers can queue again while the batch is applied. A
        // direct call may empty the queue before the timer fires, which then finds nothing or
        // takes newer writes.
        writes.swap(screen_writes_);
        screen_flush_posted_ = false;
    }
    screen_writes_applied_.notify_all();
    if (writes.empty()) return;
    // The batch is built on a copy, so ten queued writes cost one update of the control.
    std::string screen = screen_text_;
    bool positioned = false;
    for (const ScreenWrite& w : writes) {
        const bool at_position = w.kind == WriteKind::positioned;
        if (!at_position && w.text.empty()) continue;
        screen = w.applied_to(screen);
        positioned = positioned || at_position;
    }
    set_output_text(screen);
    // Told once per batch, after the control shows the new rows.
    if (positioned) host_->positioned_output_shown();
}

void OutputArea::clear_output_area() {
    // Older queued writes are applied before the wipe; left in the queue, they would reappear on
    // the cleared screen.
    apply_screen_writes();
    set_output_text(std::string());
}

// Writes still in the queue are not part of this text until a flush applies them.
std::string OutputArea::output_screen_text() const { return screen_text_; }

void OutputArea::post_append(std::string text) { queue_screen_append(std::move(text)); }

void OutputArea::post_insert(std::string text, std::int64_t row, std::int64_t col) {
    queue_screen_insert(std::move(text), row, col);
}

void OutputArea::post(std::function<void()> fn) { window_.post(std::move(fn)); }

void OutputArea::clear_output() { clear_output_area(); }

void OutputArea::flush_lprint_buffer() { host_->flush_lprint_buffer(); }

std::int64_t OutputArea::output_mode() const { return host_->output_mode(); }

bool OutputArea::on_gui_thread() const { return window_.on_gui_thread(); }

}  // namespace tolvan
