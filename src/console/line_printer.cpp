#include "console/line_printer.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <wx/cmndata.h>

#include "window/window_services.h"
#include "console/logic/lprint_layout.h"
#include "console/lprint_printout.h"
#include "console/print_sink.h"
#include "platform/printer_source.h"

namespace tolvan {
namespace {

// How often the spooler, waiting for the printers, looks whether it is to stop.
constexpr std::chrono::milliseconds kStopCheck{200};

}  // namespace

LinePrinter::LinePrinter(WindowServices& window) : window_(window) {}

LinePrinter::~LinePrinter() { stop(); }

void LinePrinter::append_lprint_output(const std::string& text, bool add_newline) {
    std::lock_guard lock(lprint_lock_);
    append_lprint_text(lprint_buffer_, text, add_newline);
}

void LinePrinter::flush_lprint_buffer() {
    std::optional<std::string> job;
    {
        std::lock_guard lock(lprint_lock_);
        job = take_printable_lprint_text(lprint_buffer_);
    }
    if (job) send_text_to_printer(*job);
}

void LinePrinter::send_text_to_printer(const std::string& text) {
    std::lock_guard lock(jobs_lock_);
    if (stopping_) return;
    try {
        if (!spooler_.joinable()) spooler_ = std::thread([this] { spool(); });
        jobs_.push_back(text);
    } catch (...) {
        return;  // no spooler: the job is dropped like a failed one
    }
    jobs_ready_.notify_one();
}

void LinePrinter::stop() {
    {
        std::lock_guard lock(jobs_lock_);
        stopping_ = true;
        jobs_.clear();
    }
    jobs_ready_.notify_all();
    if (spooler_.joinable()) spooler_.join();
}

// A print server that does not answer holds this thread only: the GUI
// thread gets each job with its printers once they are known.
void LinePrinter::spool() {
    for (;;) {
        std::string text;
        {
            std::unique_lock lock(jobs_lock_);
            jobs_ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            text = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            std::optional<PrinterList> printers;
            while (!printers && !stopping_) printers = read_printers_within(kStopCheck);
            if (!printers) return;
            window_.post([this, text = std::move(text), printers = std::move(*printers)] { print_job(text, printers); });
        } catch (...) {
            // Dropped like a failed job; the next one is tried as usual.
        }
    }
}

void LinePrinter::print_job(const std::string& text, const PrinterList& printers) {
    try {
        wxPrintData data;
        const SettingsSnapshot s = window_.settings();
        const std::string name = s ? setting_text(*s, "printer_name", "") : std::string();
        if (!name.empty() && std::find(printers.names.begin(), printers.names.end(), name) != printers.names.end())
            data.SetPrinterName(wxString::FromUTF8(name));
        LPrintPrintout printout(text);
        static SystemPrintSink system_sink;
        PrintSink& sink = print_sink_ ? *print_sink_ : static_cast<PrintSink&>(system_sink);
        sink.print(window_.window(), data, printout, printers);
    } catch (...) {
        // A failed job is dropped without a word; its text has left the buffer.
    }
}

void LinePrinter::set_print_sink(std::shared_ptr<PrintSink> sink) { print_sink_ = std::move(sink); }

std::string LinePrinter::pending_text() const {
    std::lock_guard lock(lprint_lock_);
    return lprint_buffer_;
}

}  // namespace tolvan
