#pragma once
// LPRINT: the text a program sends to the printer, collected until a flush
// finds something printable in it; each such flush is one print job.
#include <memory>
#include <mutex>
#include <string>

namespace tolvan {

class PrintSink;
class WindowServices;

class LinePrinter {
public:
    explicit LinePrinter(WindowServices& window);
    ~LinePrinter();
    LinePrinter(const LinePrinter&) = delete;
    LinePrinter& operator=(const LinePrinter&) = delete;

    // The interpreter's LPRINT callback (any thread).
    void append_lprint_output(const std::string& text, bool add_newline = true);
    // Any thread: printable text collected so far becomes one job, printed
    // on the GUI thread; blank lines alone wait for more.
    void flush_lprint_buffer();
    // GUI thread: prints `text` as one job; failures are ignored.
    void send_text_to_printer(const std::string& text);

    // GUI thread: where jobs go; none: the system's printers (tests collect).
    void set_print_sink(std::shared_ptr<PrintSink> sink);
    const std::shared_ptr<PrintSink>& print_sink() const { return print_sink_; }
    // What waits for the next flush (any thread).
    std::string pending_text() const;

private:
    WindowServices& window_;
    mutable std::mutex lprint_lock_;
    std::string lprint_buffer_;  // under lprint_lock_
    std::shared_ptr<PrintSink> print_sink_;
};

}  // namespace tolvan
