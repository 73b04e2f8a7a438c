#pragma once
// Ends a dialog's modal loop from outside (an update offer ending a
// start-up dialog) only once that loop is the innermost one: a box or
// viewer the dialog opened above it ends first, and the dialog follows.
#include <wx/timer.h>

class wxDialog;

namespace tolvan {

class InnermostModalEnd {
public:
    explicit InnermostModalEnd(wxDialog& dialog);
    ~InnermostModalEnd();
    InnermostModalEnd(const InnermostModalEnd&) = delete;
    InnermostModalEnd& operator=(const InnermostModalEnd&) = delete;

    // GUI thread: ends the loop with `code` now when nothing modal runs
    // above it, else tries again every 50 ms while the dialog lives.
    void end(int code);
    // True while the dialog's modal loop runs and nothing modal is above it.
    bool is_innermost() const;

private:
    void try_end();

    wxDialog& dialog_;
    int code_ = 0;
    wxTimer retry_;
};

}  // namespace tolvan
