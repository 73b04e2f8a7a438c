#pragma once
// The spoken dialog in which the user names the program file to save. It
// speaks its own first prompt, refuses an empty name, gives a name without
// an extension ".bas", asks before anything existing is overwritten and
// hands back the full path. It writes nothing itself.
//
// Use (GUI thread):
//   SaveProgramDialog dialog(frame, folder);
//   if (dialog.ShowModal() == wxID_OK) save_to(*dialog.get_path());
// Any other result is a cancellation, which the opener announces; the
// dialog says nothing when it is cancelled.
#include <filesystem>
#include <memory>
#include <optional>

#include <wx/dialog.h>

class wxTextCtrl;

namespace tolvan {

class OneShotTimers;
class SpokenField;

class SaveProgramDialog : public wxDialog {
public:
    // `parent` is the window whose speech the dialog uses (the main window);
    // typed names are joined under `default_folder`. Builds the window
    // (not shown), clears the parent's word-echo buffer and speaks the first
    // prompt 100 ms later unless the dialog is gone by then.
    SaveProgramDialog(wxWindow* parent, std::filesystem::path default_folder);
    ~SaveProgramDialog() override;

    // After wxID_OK: the accepted path. Before that, the path of the last
    // name that got past the empty-name check (an overwrite refused), or none.
    const std::optional<std::filesystem::path>& get_path() const { return filename; }

    // The accept operation (OK button, Enter, F8): ends the dialog with
    // wxID_OK, or leaves it open with the focus in the field (after the
    // refusal of an empty name, its first prompt said again).
    void on_ok();

    std::filesystem::path default_folder;
    std::optional<std::filesystem::path> filename;
    wxTextCtrl* txt_filename = nullptr;
    // The field's tracked selection; -1 -1: none.
    long sel_from = -1;
    long sel_to = -1;

private:
    void initial_announce();
    bool confirm_overwrite(const std::filesystem::path& path);

    std::unique_ptr<SpokenField> field_;
    std::unique_ptr<OneShotTimers> timers_;
};

}  // namespace tolvan
