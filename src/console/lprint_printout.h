#pragma once
// The printout of one LPRINT job: the text as it is, in a 10-point monospace
// font, divided into pages.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/prntbase.h>

namespace tolvan {

class LPrintPrintout : public wxPrintout {
public:
    explicit LPrintPrintout(const std::string& text, const wxString& title = "LPRINT");

    void OnPreparePrinting() override;
    void GetPageInfo(int* min_page, int* max_page, int* page_from, int* page_to) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    std::vector<std::string> lines;
    std::int64_t line_height = 1;
    std::int64_t lines_per_page;
    std::int64_t total_pages = 1;

private:
    // One logical unit becomes one screen pixel, whatever the printer's resolution.
    void setup_dc_scale(wxDC& dc);
    wxFont font_;
};

}  // namespace tolvan
