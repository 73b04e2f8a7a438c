#include "console/line_printer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <wx/cmndata.h>

#include "window/window_services.h"
#include "console/logic/lprint_layout.h"
#include "console/lprint_printout.h"
#include "console/print_sink.h"
#include "platform/printer_source.h"

namespace tolvan {

LinePrinter::LinePrinter(WindowServices& window) : window_(window) {}

LinePrinter::~LinePrinter() = default;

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
    if (!job) return;
    window_.post([this, text = std::move(*job)] { send_text_to_printer(text); });
}

void LinePrinter::send_text_to_printer(const std::string& text) {
    try {
        wxPrintData data;
        const SettingsSnapshot s = window_.settings();
        const std::string name = s ? setting_text(*s, "printer_name", "") : std::string();
        if (!name.empty()) {
            const std::vector<std::string> names = get_available_printer_names();
            if (std::find(names.begin(), names.end(), name) != names.end()) data.SetPrinterName(wxString::FromUTF8(name));
        }
        LPrintPrintout printout(text);
        static SystemPrintSink system_sink;
        PrintSink& sink = print_sink_ ? *print_sink_ : static_cast<PrintSink&>(system_sink);
        sink.print(window_.window(), data, printout);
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
