// The catalog command's host and the catalog download's over the frame.
#include <wx/textctrl.h>

#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/output_area.h"
#include "console/program_runs.h"
#include "editor/program_loading.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "app/start_boxes_controller.h"
#include "app/window_close.h"
#include "online/catalog_command_host.h"
#include "online/catalog_download_host.h"

namespace tolvan {
namespace {

// Passes what the catalog command and the catalog download ask for on to the parts of the window,
// which both adapters reach through the frame. Neither adapter keeps state beyond a reference to
// the frame, so the frame must outlive them, and a result is as fresh as the part that gives it.
// The download's side takes the interpreter's lock, loads parsed lines, fills the editor and
// starts the run. The command's side covers the start dialog, the update offer and the close. The
// two factories at the end hand the adapters out behind their interfaces.
class CatalogDownloadWiring final : public CatalogDownloadHost {
public:
    explicit CatalogDownloadWiring(MyFrame& frame) : f_(frame) {}

    // The lock moves to the caller, which has to keep it in a named variable for the whole load; a
    // discarded result would give the lock up at once.
    std::unique_lock<std::mutex> take_interpreter_for_load() override { return f_.runs().take_interpreter_for_load(); }
    void load_parsed_bas_into_interpreter(const std::vector<TolvanBasicLine>& lines) override {
        f_.program_loading().load_parsed_bas_into_interpreter(lines);
    }
    void clear_debug_state() override { f_.program_sync().clear_debug_state(); }

    // The text must be valid UTF-8, since FromUTF8 turns anything else into an empty string.
    // SetValue sends a text event, unlike ChangeValue.
    void set_editor_text(const std::string& text) override { f_.editor->SetValue(wxString::FromUTF8(text)); }
    void forget_program_filename() override { f_.saved_state().set_current_program_filename(std::nullopt); }
    void mark_editor_saved_state() override { f_.saved_state().mark_editor_saved_state(); }
    void set_interpreter_last_loaded_text(const std::string& text) override {
        f_.saved_state().set_interpreter_last_loaded_text(text);
    }

    void erase_output() override { f_.output_area().erase_output(); }
    // The newline is added here, so "A" is queued as "A\n"; a line that brings its own newline
    // would leave a blank line after it.
    void show_output_line(const std::string& line) override { f_.output_area().queue_screen_append(line + "\n"); }
    void reset_to_conversational_mode(bool speak_mode) override {
        f_.console().reset_to_conversational_mode(speak_mode);
    }
    void trigger_run_from_thread() override { f_.runs().trigger_run_from_thread(); }
    void speak_nonblocking_with_done(const std::string& text, std::function<void()> on_done) override {
        f_.speak_with_done(text, std::move(on_done));
    }
    bool window_closing() const override { return f_.is_closing(); }

private:
    MyFrame& f_;
};

class CatalogCommandWiring final : public CatalogCommandHost {
public:
    explicit CatalogCommandWiring(MyFrame& frame) : f_(frame) {}

    CatalogHost& catalog_host() override { return f_.catalog_host(); }
    void register_startup_dialog(StartupDialog* dialog) override { f_.start_boxes().set_startup_modal_dlg(dialog); }
    // An empty result means there is no offer to show; a filled one has the type that
    // post_update_offer takes.
    std::optional<PendingUpdate> startup_dialog_closed() override { return f_.start_boxes().startup_dialog_closed(); }
    void post_update_offer(PendingUpdate offer) override { f_.start_boxes().post_update_offer(std::move(offer)); }
    // Close without force lets the close handler refuse, so the window may still be there when
    // this returns.
    void close_main_window() override { f_.Close(); }
    void reset_to_conversational_mode() override { f_.console().reset_to_conversational_mode(); }

private:
    MyFrame& f_;
};

}  // namespace

std::unique_ptr<CatalogCommandHost> make_catalog_command_host(MyFrame& frame) {
    return std::make_unique<CatalogCommandWiring>(frame);
}

std::unique_ptr<CatalogDownloadHost> make_catalog_download_host(MyFrame& frame) {
    return std::make_unique<CatalogDownloadWiring>(frame);
}

}  // namespace tolvan
