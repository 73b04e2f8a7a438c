#pragma once
// Counts the modal dialogs and boxes whose loop runs, for threads that must
// know whether one holds the keyboard (program speech waits for the user).
// Every modal loop passes the hook on its way in and out; a box that passes
// it twice (a message box) counts twice and ends twice.
#include <atomic>

#include <wx/modalhook.h>

#include "platform/moment_mark.h"

namespace tolvan {

class OpenModals : public wxModalDialogHook {
public:
    OpenModals();
    ~OpenModals() override;
    OpenModals(const OpenModals&) = delete;
    OpenModals& operator=(const OpenModals&) = delete;

    // Any thread.
    bool any() const { return open_.load() > 0; }
    // When the last modal loop began and ended.
    const MomentMark& last_enter() const { return last_enter_; }
    const MomentMark& last_exit() const { return last_exit_; }
    // How many are open, each box that passed twice counted twice.
    int depth() const { return open_.load(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::atomic<int> open_{0};
    MomentMark last_enter_;
    MomentMark last_exit_;
};

}  // namespace tolvan
