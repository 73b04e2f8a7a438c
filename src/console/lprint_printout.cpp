/*
 * Prints one LPRINT job as wxWidgets asks for it page by page. OnPreparePrinting measures the font
 * and stores the line height and page counts; the page queries and OnPrintPage then work from
 * those stored values, so preparation has to come first. Measuring and drawing use the same scale
 * and font, which keeps the drawn lines within the height they were counted for.
 */
#include "console/lprint_printout.h"

#include <algorithm>

#include <wx/dc.h>

#include "console/logic/lprint_layout.h"

namespace tolvan {

// Until the job is prepared, all its lines count as one page. lines_per_page reads lines.size(),
// so `lines` has to be declared before it in the class.
LPrintPrintout::LPrintPrintout(const std::string& text, const wxString& title)
    : wxPrintout(title),
      lines(split_lprint_lines(text)),
      lines_per_page(std::max<std::int64_t>(static_cast<std::int64_t>(lines.size()), 1)),
      font_(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).Style(wxFONTSTYLE_NORMAL).Weight(wxFONTWEIGHT_NORMAL)) {}

void LPrintPrintout::setup_dc_scale(wxDC& dc) {
    int screen_x = 0, screen_y = 0, printer_x = 0, printer_y = 0;
    GetPPIScreen(&screen_x, &screen_y);
    GetPPIPrinter(&printer_x, &printer_y);
    if (const auto scale = lprint_dc_scale(screen_x, screen_y, printer_x, printer_y))
        dc.SetUserScale(scale->first, scale->second);
}

void LPrintPrintout::OnPreparePrinting() {
    if (wxDC* dc = GetDC()) {
        setup_dc_scale(*dc);
        dc->SetFont(font_);
        const wxCoord height = dc->GetTextExtent("Xy").GetHeight();
        // This is also the step between drawn lines; at 0 they would all land on top of each
        // other.
        line_height = height != 0 ? height : 1;
    }
    int width = 0, height = 0, screen_x = 0, screen_y = 0, printer_x = 0, printer_y = 0;
    GetPageSizePixels(&width, &height);
    GetPPIScreen(&screen_x, &screen_y);
    GetPPIPrinter(&printer_x, &printer_y);
    const LPrintPagination p = lprint_paginate(height, screen_y, printer_y, line_height, lines.size());
    lines_per_page = p.lines_per_page;
    total_pages = p.total_pages;
}

void LPrintPrintout::GetPageInfo(int* min_page, int* max_page, int* page_from, int* page_to) {
    // The framework counts pages in int, so the 64-bit total is capped before the cast.
    const int last = static_cast<int>(std::min<std::int64_t>(total_pages, 1 << 30));
    *min_page = 1;
    *max_page = last;
    *page_from = 1;
    *page_to = last;
}

bool LPrintPrintout::HasPage(int page) { return page >= 1 && page <= total_pages; }

bool LPrintPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    // Returning false tells wxWidgets to cancel the job.
    if (!dc) return false;
    setup_dc_scale(*dc);
    dc->SetFont(font_);
    // A page beyond the last gets an empty range and is left blank.
    const auto [first, end] = lprint_page_lines(page, lines_per_page, lines.size());
    wxCoord y = kLPrintMargin;
    for (std::size_t i = first; i < end; ++i) {
        dc->DrawText(wxString::FromUTF8(lines[i]), kLPrintMargin, y);
        y += static_cast<wxCoord>(line_height);
    }
    return true;
}

}  // namespace tolvan
