#pragma once
// LPRINT: the text a program sends to the printer, collected until a flush
// finds something printable in it; each such flush is one print job.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tolvan {

class PrintSink;
class WindowServices;
struct PrinterList;

class LinePrinter {
public:
    explicit LinePrinter(WindowServices& window);
    ~LinePrinter();
    LinePrinter(const LinePrinter&) = delete;
    LinePrinter& operator=(const LinePrinter&) = delete;

    // The interpreter's LPRINT callback (any thread).
    void append_lprint_output(const std::string& text, bool add_newline = true);
    // Any thread: printable text collected so far becomes one job; blank
    // lines alone wait for more.
    void flush_lprint_buffer();
    // Any thread: `text` becomes one job. The printers are asked on the
    // spooler's thread, however long they take; the job is then printed on
    // the GUI thread, jobs in the order they came. Failures are ignored.
    void send_text_to_printer(const std::string& text);
    // Ends the spooler (jobs still waiting are dropped); before the window
    // that jobs are posted to goes.
    void stop();

    // GUI thread: where jobs go; none: the system's printers (tests collect).
    void set_print_sink(std::shared_ptr<PrintSink> sink);
    const std::shared_ptr<PrintSink>& print_sink() const { return print_sink_; }
    // What waits for the next flush (any thread).
    std::string pending_text() const;

private:
    void spool();
    // GUI thread: prints one job on the printers listed for it.
    void print_job(const std::string& text, const PrinterList& printers);

    WindowServices& window_;
    mutable std::mutex lprint_lock_;
    std::string lprint_buffer_;  // under lprint_lock_
    std::shared_ptr<PrintSink> print_sink_;

    std::mutex jobs_lock_;
    std::condition_variable jobs_ready_;
    std::deque<std::string> jobs_;  // under jobs_lock_
    std::atomic<bool> stopping_{false};
    std::thread spooler_;  // started with the first job
};

}  // namespace tolvan
