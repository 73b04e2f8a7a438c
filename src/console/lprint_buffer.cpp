// LPRINT text collected for the printer, and its print jobs.
#include <algorithm>

#include <wx/cmndata.h>

#include "app/my_frame.h"
#include "console/logic/lprint_layout.h"
#include "console/lprint_printout.h"
#include "console/print_sink.h"
#include "platform/printer_source.h"

namespace tolvan {

// The piece and its line feed go in under one lock, so text from another thread cannot come
// between them.
void MyFrame::append_lprint_output(const std::string& text, bool add_newline) {
    std::lock_guard lock(lprint_lock);
    append_lprint_text(lprint_buffer, text, add_newline);
}

void MyFrame::flush_lprint_buffer() {
    std::optional<std::string> job;
    {
        std::lock_guard lock(lprint_lock);
        // Only the take is under the lock; posting and printing happen after its release, so
        // LPRINT can go on filling the buffer meanwhile.
        job = take_printable_lprint_text(lprint_buffer);
    }
    if (!job) return;
    // The posted function owns the job's text, since the buffer may hold new text by the time it
    // runs.
    post([this, text = std::move(*job)] { send_text_to_printer(text); });
}

void MyFrame::send_text_to_printer(const std::string& text) {
    try {
        wxPrintData data;
        const SettingsSnapshot s = settings();
        const std::string name = s ? setting_text(*s, "printer_name", "") : std::string();
        if (!name.empty()) {
            const std::vector<std::string> names = get_available_printer_names();
            // A saved printer name that is not in the current list is passed over, and the print
            // data keeps its default printer.
            if (std::find(names.begin(), names.end(), name) != names.end()) data.SetPrinterName(wxString::FromUTF8(name));
        }
        LPrintPrintout printout(text);
        static SystemPrintSink system_sink;
        // A sink set on the frame takes the place of the system one. The printout is a local, so a
        // sink must be done with it when print returns.
        PrintSink& sink = print_sink ? *print_sink : static_cast<PrintSink&>(system_sink);
        sink.print(this, data, printout);
    } catch (...) {
        // A failed job is dropped without a word; its text has left the buffer.
    }
}

}  // namespace tolvan
