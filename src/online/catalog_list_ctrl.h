#pragma once
// The catalog's report list: virtual, so that thousands of programs are
// listed without the GUI thread stopping to insert each row; the cells are
// asked for as they are drawn or read.
#include <functional>

#include <wx/listctrl.h>

namespace tolvan {

class CatalogListCtrl : public wxListCtrl {
public:
    // `cell(row, column)`: the text of a cell of a row below the item count.
    CatalogListCtrl(wxWindow* parent, long style, std::function<wxString(long, long)> cell)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style | wxLC_VIRTUAL),
          cell_(std::move(cell)) {}

protected:
    wxString OnGetItemText(long item, long column) const override { return cell_(item, column); }

private:
    std::function<wxString(long, long)> cell_;
};

}  // namespace tolvan
