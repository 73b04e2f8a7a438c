// Saving the editor's program: Save program, Save program as, the file
// writer both use, and the window's side of a typed SAVE. Everything runs
// on the GUI thread and waits for the file to reach the disk; the file is
// replaced atomically, so a failed save leaves the old file whole.
#include "editor/program_saving.h"

#include <system_error>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "dialogs/save_program_dialog.h"
#include "editor/program_files_host.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "engine/interpreter.h"
#include "editor/logic/tokenized_save_lines.h"
#include "engine/program_file_paths.h"
#include "language/atomic_file.h"
#include "language/code_page_losses.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace fs = std::filesystem;

namespace tolvan {
namespace {

// After the announcement a user waits for before the mode is named.
constexpr int kSavedAnnouncementDelayMs = 50;
// A tokenized file holds at least its header; less means the write was lost.
constexpr std::uintmax_t kMinimumTokenizedSize = 4;

std::string editor_text_of(ProgramFilesHost& host) {
    wxTextCtrl* editor = host.editor_control();
    return editor ? editor->GetValue().utf8_string() : std::string();
}

}  // namespace

ProgramSaving::ProgramSaving(WindowServices& window, ProgramFilesHost& host, SavedState& saved, ProgramSync& sync)
    : window_(window), host_(host), saved_(saved), sync_(sync) {}

void ProgramSaving::post_saved_announcement(std::function<void()> heard) {
    const std::size_t left_out = save_lines_left_out_;
    window_.post_delayed(kSavedAnnouncementDelayMs, [this, left_out, heard = std::move(heard)] {
        announce_program_saved(left_out, heard);
    });
}

void ProgramSaving::on_save_program(std::function<void()> heard) {
    const std::optional<std::string>& name = saved_.current_program_filename();
    if (!name || name->empty()) {
        on_save_program_as(std::move(heard));
        return;
    }
    // Always into the programs folder, wherever the program was loaded from.
    if (save_program_to_path(host_.programs_folder() / fs::path(*name).filename()))
        post_saved_announcement(std::move(heard));
}

void ProgramSaving::on_save_program_as(std::function<void()> heard) {
    std::optional<fs::path> path;
    {
        SaveProgramDialog dialog(window_.window(), host_.programs_folder());
        if (dialog.ShowModal() == wxID_OK) path = dialog.get_path();
    }
    if (!path) {
        host_.speak_with_done(_("Cancelled"), [this] { host_.announce_current_mode(); });
        return;
    }
    // Named before the save: the name stays even when the save then fails.
    saved_.set_current_program_filename(path->filename().string());
    if (save_program_to_path(*path)) post_saved_announcement(std::move(heard));
}

void ProgramSaving::announce_program_saved(std::size_t lines_left_out, std::function<void()> heard) {
    const std::string saved = format_message(_("Program saved to '%s'."),
                                             std::vector<MessageArg>{saved_.current_program_filename().value_or("")});
    std::function<void()> after = heard ? std::move(heard) : std::function<void()>([this] {
        host_.announce_current_mode();
    });
    if (lines_left_out == 0) {
        host_.speak_with_done(saved, std::move(after));
        return;
    }
    // Both go on the queue now, so nothing else is said between them.
    host_.speak_with_done(saved, {});
    const std::string note = format_message(ngettext("%d line without a line number was not saved.",
                                                     "%d lines without a line number were not saved.",
                                                     static_cast<long long>(lines_left_out)),
                                            std::vector<MessageArg>{static_cast<std::int64_t>(lines_left_out)});
    host_.speak_with_done(note, std::move(after));
}

bool ProgramSaving::save_program_to_path(const fs::path& path) {
    save_lines_left_out_ = 0;
    const bool text_form = is_program_text_file_name(path.filename().string());
    // A tokenized save reloads the interpreter, which a run or a typed
    // command may be using: one driver of the interpreter at a time, held
    // until the file is written.
    std::unique_lock<std::mutex> driver;
    if (!text_form) {
        auto refused_while_running = [this] {
            window_.speak(_("Cannot save while the program is running."));
            return false;
        };
        driver = host_.try_take_idle_interpreter();
        if (!driver.owns_lock()) return refused_while_running();
        // The code page has no Ñ, ¿ or ¡: the user decides before they become "?".
        const std::vector<LineLetterLoss> losses = code_page_losses(tokenized_save_lines(editor_text_of(host_)).lines);
        if (!losses.empty()) {
            // Not held while the box waits for the user.
            driver.unlock();
            if (!confirm_code_page_losses(describe_code_page_losses(losses))) {
                host_.speak_with_done(_("Cancelled"), [this] { host_.announce_current_mode(); });
                return false;
            }
            driver = host_.try_take_idle_interpreter();
            if (!driver.owns_lock()) return refused_while_running();
        }
    }
    try {
        const fs::path folder = path.parent_path();
        if (!folder.empty()) {
            std::error_code ec;
            if (!fs::is_directory(folder, ec)) {
                fs::create_directories(folder, ec);
                if (ec && !fs::is_directory(folder)) throw std::system_error(ec, folder.string());
            }
        }
        auto write = [this](const fs::path& target, std::string_view bytes) {
            if (write_program_file_)
                write_program_file_(target, bytes);
            else
                write_file_atomically(target, bytes);
        };
        const std::string text = editor_text_of(host_);

        if (text_form) {
            write(path, with_crlf_line_ends(text));
            saved_.mark_editor_saved_state();
            return true;
        }

        TokenizedSaveLines kept = tokenized_save_lines(text);
        TolvanInterpreter& interpreter = *host_.interpreter();
        const std::optional<std::string>& last_loaded = saved_.interpreter_last_loaded_text();
        if (!last_loaded || *last_loaded != text || interpreter.program_lines.empty()) {
            if (kept.lines.empty()) {
                driver.unlock();
                window_.notify(_("Nothing to save to .bas: No numbered lines found in the editor.") + "\n");
                return false;
            }
            host_.join_interpreter_thread();
            interpreter.reset();
            sync_.load_editor_program(kept.lines);
        }
        write(path, interpreter.serialize_program());

        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec || size < kMinimumTokenizedSize) {
            driver.unlock();
            window_.show_error_dialog(_("Failed to write to file, please try a different location."));
            return false;
        }
        saved_.mark_editor_saved_state();
        saved_.set_interpreter_last_loaded_text(text);
        save_lines_left_out_ = kept.left_out;
        return true;
    } catch (const std::exception& e) {
        // The box waits for the user; the loop need not wait with it.
        if (driver.owns_lock()) driver.unlock();
        window_.show_error_dialog(format_message(_("ERROR saving file: %s"), std::vector<MessageArg>{exception_text(e)}));
        return false;
    }
}

void ProgramSaving::on_program_saved_from_command(const std::string& /*filename_path*/) {
    window_.post([this] { saved_.mark_editor_saved_state(); });
}

}  // namespace tolvan
