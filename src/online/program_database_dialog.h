#pragma once
// The program catalog: a spoken list of the catalog's programs by name,
// author and year. Once its modal loop runs it downloads and sorts the
// catalog on a thread of its own, fills the list, names the programs new
// since the last opening, then speaks its title and the first row. Enter
// chooses a program, F2 reads its instructions, Ctrl+M opens the
// application menu above it.
//
// Use (GUI thread):
//   ProgramDatabaseDialog dialog(frame, host);
//   switch (dialog.ShowModal()) {
//   case wxID_OK: ... dialog.selected_record() ...   // Enter on a row
//   case wxID_CANCEL: ...   // Escape, Close, a menu command, an update offer
//   case wxID_ABORT: ...    // the close box
//   }
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "window/accessible_error.h"
#include "dialogs/startup_dialog.h"
#include "online/logic/catalog_record.h"
#include "platform/http_client.h"

class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxFocusEvent;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

namespace tolvan {

class CatalogHost;
class OneShotTimers;
struct CatalogLoad;

class ProgramDatabaseDialog : public wxDialog, public StartupDialog, public SpeakingWindow {
public:
    // `parent`: the main window, which the dialog is centred on. `host`
    // outlives the dialog. The catalog is the service host's catalog.json.
    ProgramDatabaseDialog(wxWindow* parent, CatalogHost& host);
    // The same with the catalog's address given.
    ProgramDatabaseDialog(wxWindow* parent, CatalogHost& host, std::string catalog_url);
    ~ProgramDatabaseDialog() override;

    // wxID_OK, wxID_CANCEL or wxID_ABORT; wxID_CANCEL at once when the
    // dialog was cancelled for an update before it was shown.
    int ShowModal() override;
    // Marks the dialog cancelled (nothing deferred speaks any more) and
    // ends it with wxID_CANCEL once a box, viewer or menu it opened above
    // itself has closed.
    void cancel_for_update() override;
    OwnerSpeech owner_speech() const override;

    // The record chosen with Enter; set only when the dialog ended with
    // wxID_OK (an empty record otherwise).
    bool has_selected_record() const { return selected_record_.has_value(); }
    const CatalogRecord& selected_record() const;

    // Purge speech of `text` at once.
    void speak(const std::string& text);
    // Selects row 0 and gives the list the keyboard, so that the row is
    // spoken once: by the selection, or 50 ms later when none came.
    void announce_and_select_first_item();
    // The selected row with its instructions hint, spoken 150 ms from now.
    void speak_current_selection();

    // ---- for tests
    wxListCtrl* file_list() const { return file_list_; }
    wxStaticText* status_label() const { return status_label_; }
    wxButton* close_button() const { return close_button_; }
    const std::vector<CatalogRecord>& records() const { return data_; }
    const std::string& catalog_url() const { return catalog_url_; }
    bool cancelled() const { return cancelled_; }
    // True once the loading's last step has run (listed, empty or failed).
    bool loaded() const { return loaded_; }

private:
    long selected_index() const;
    bool valid_index(long index) const;
    // The row as spoken: name, author and year, with the hint when asked
    // and the record has instructions.
    std::string row_speech(long index, bool with_hint) const;

    // ---- loading (program_database_loading.cpp)
    void load_catalog_async();
    void finish(CatalogLoad load);
    void populate();
    // The text of one cell of the list, as the control shows it.
    wxString cell_text(long row, long column) const;
    void after_title();
    void check_and_notify_new_catalog_items();
    void store_seen_ids(std::vector<std::string> ids);

    // ---- the rest of the dialog's steps
    void fallback_announce();
    void update_status_bar(long index);
    void open_app_menu();
    void open_instructions(const std::string& instr_url, const std::string& program_name);
    void after_catalog_title();
    void play_boundary_sound();
    // `fn` on the GUI thread `ms` from now; never once the dialog has ended
    // or is gone.
    void later(int ms, std::function<void()> fn);
    // Ends the modal loop, or, while a box, viewer or menu of ours runs
    // above it, as soon as that has closed.
    void end_with(int result);
    void end_if_pending();
    // Sets the interrupt event and puts (INTERRUPT) 10 ms later.
    void interrupt_speech();
    // (SPEAK_BLOCKING, "Program catalog", 56); once it has been spoken or
    // cut off, `then` on the GUI thread, unless the dialog has ended or gone.
    void speak_title_then(std::function<void()> then);

    // Counts a modal window of ours above the dialog while it lives; at its
    // end a pending end of the dialog takes place.
    class NestedModal {
    public:
        explicit NestedModal(ProgramDatabaseDialog& dialog);
        ~NestedModal();
        NestedModal(const NestedModal&) = delete;
        NestedModal& operator=(const NestedModal&) = delete;

    private:
        ProgramDatabaseDialog& dialog_;
    };

    void on_key_down(wxKeyEvent& event);
    void on_select(wxListEvent& event);
    void on_activate(wxListEvent& event);
    void on_file_list_focus(wxFocusEvent& event);
    void on_close_button(wxCommandEvent& event);
    void on_close_button_focus(wxFocusEvent& event);
    void on_dialog_char_hook(wxKeyEvent& event);
    void on_close(wxCloseEvent& event);

    CatalogHost& host_;
    std::string catalog_url_;
    std::optional<CatalogRecord> selected_record_;
    std::vector<CatalogRecord> data_;
    bool initial_announce_done_ = false;
    bool cancelled_ = false;
    bool loaded_ = false;
    // The modal loop was ended (or its end is pending): deferred steps send nothing.
    bool ended_ = false;
    int nested_modals_ = 0;
    std::optional<int> pending_end_;
    // The Close button took the focus last (GTK's focus events do not say
    // where the focus came from).
    bool close_button_had_focus_ = false;
    std::unique_ptr<OneShotTimers> timers_;
    // Posted calls from other threads hold this weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Set when the dialog goes: a download still running gives up.
    CancelToken download_cancel_ = std::make_shared<std::atomic<bool>>(false);

    wxListCtrl* file_list_ = nullptr;
    wxStaticText* status_label_ = nullptr;
    wxButton* close_button_ = nullptr;
};

}  // namespace tolvan
