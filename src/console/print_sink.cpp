#include "console/print_sink.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/debug.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "platform/printer_source.h"

namespace tolvan {
namespace {

// Printing fails silently: neither the toolkit's error log nor its assertion
// box may appear while a job is handed over.
class QuietToolkit {
public:
    QuietToolkit() : previous_(wxSetAssertHandler(nullptr)) {}
    ~QuietToolkit() { wxSetAssertHandler(previous_); }
    QuietToolkit(const QuietToolkit&) = delete;
    QuietToolkit& operator=(const QuietToolkit&) = delete;

private:
    wxLogNull no_log_;
    wxAssertHandler_t previous_;
};

}  // namespace

void SystemPrintSink::print(wxWindow* parent, const wxPrintData& data, wxPrintout& printout,
                            const PrinterList& printers) {
    // GTK's printing waits without end for a printer it cannot find, holding
    // up the window; so a job goes only to a printer the spooler listed for
    // it, named outright, and without one it is dropped like a failed job.
    std::string target = data.GetPrinterName().utf8_string();
    if (target.empty()) target = printers.default_name;
    const std::vector<std::string>& names = printers.names;
    if (target.empty() || std::find(names.begin(), names.end(), target) == names.end()) return;

    QuietToolkit quiet;
    wxPrintData chosen(data);
    chosen.SetPrinterName(wxString::FromUTF8(target));
    wxPrintDialogData dialog_data(chosen);
    wxPrinter printer(&dialog_data);
    printer.Print(parent, &printout, false);
}

}  // namespace tolvan
