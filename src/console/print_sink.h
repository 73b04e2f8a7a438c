#pragma once
// Where print jobs go: the system's printers, or a test's collector.
#include <wx/cmndata.h>
#include <wx/prntbase.h>
#include <wx/window.h>

namespace tolvan {

struct PrinterList;

class PrintSink {
public:
    virtual ~PrintSink() = default;
    // GUI thread: prints `printout` as one job with `data`, without a print
    // dialog; `printers` is what the spooler listed for this job (asked off
    // the GUI thread). May throw; its outcome is not reported.
    virtual void print(wxWindow* parent, const wxPrintData& data, wxPrintout& printout,
                       const PrinterList& printers) = 0;
};

// The system's printers through the toolkit's printer.
class SystemPrintSink : public PrintSink {
public:
    void print(wxWindow* parent, const wxPrintData& data, wxPrintout& printout,
               const PrinterList& printers) override;
};

}  // namespace tolvan
