// Saving the editor's program: Save program, Save program as, the file
// writer both use, and the window's side of a typed SAVE. Everything runs
// on the GUI thread and waits for the file to reach the disk; the file is
// replaced atomically, so a failed save leaves the old file whole.
#include <filesystem>
#include <system_error>

#include "app/my_frame.h"
#include "console/run_threads.h"
#include "dialogs/save_program_dialog.h"
#include "editor/logic/tokenized_save_lines.h"
#include "engine/program_file_paths.h"
#include "language/atomic_file.h"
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

std::string editor_text_of(const MyFrame& f) { return f.editor ? f.editor->GetValue().utf8_string() : std::string(); }

void post_saved_announcement(MyFrame& f) {
    const std::size_t left_out = f.save_lines_left_out;
    f.post_delayed(kSavedAnnouncementDelayMs, [&f, left_out] { f.announce_program_saved(left_out); });
}

}  // namespace

void MyFrame::on_save_program() {
    if (!current_program_filename || current_program_filename->empty()) {
        on_save_program_as();
        return;
    }
    // Always into the programs folder, wherever the program was loaded from.
    if (save_program_to_path(programs_folder / fs::path(*current_program_filename).filename()))
        post_saved_announcement(*this);
}

void MyFrame::on_save_program_as() {
    std::optional<fs::path> path;
    {
        SaveProgramDialog dialog(this, programs_folder);
        if (dialog.ShowModal() == wxID_OK) path = dialog.get_path();
    }
    if (!path) {
        speak_with_done(_("Cancelled"), [this] { announce_current_mode(); });
        return;
    }
    // Named before the save: the name stays even when the save then fails.
    current_program_filename = path->filename().string();
    if (save_program_to_path(*path)) post_saved_announcement(*this);
}

void MyFrame::announce_program_saved(std::size_t lines_left_out) {
    const std::string saved = format_message(_("Program saved to '%s'."),
                                             std::vector<MessageArg>{current_program_filename.value_or("")});
    if (lines_left_out == 0) {
        speak_with_done(saved, [this] { announce_current_mode(); });
        return;
    }
    // Both go on the queue now, so nothing else is said between them.
    speak_with_done(saved, {});
    const std::string note = format_message(ngettext("%d line without a line number was not saved.",
                                                     "%d lines without a line number were not saved.",
                                                     static_cast<long long>(lines_left_out)),
                                            std::vector<MessageArg>{static_cast<std::int64_t>(lines_left_out)});
    speak_with_done(note, [this] { announce_current_mode(); });
}

bool MyFrame::save_program_to_path(const fs::path& path) {
    save_lines_left_out = 0;
    const bool text_form = is_program_text_file_name(path.filename().string());
    // A tokenized save reloads the interpreter, which a run or a typed
    // command may be using: one driver of the interpreter at a time, held
    // until the file is written.
    std::unique_lock driver(loop_line_mutex, std::defer_lock);
    if (!text_form && (interpreter_busy() || !driver.try_lock() || typed_command_running)) {
        speak(_("Cannot save while the program is running."));
        return false;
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
            if (write_program_file)
                write_program_file(target, bytes);
            else
                write_file_atomically(target, bytes);
        };
        const std::string text = editor_text_of(*this);

        if (text_form) {
            write(path, with_crlf_line_ends(text));
            mark_editor_saved_state();
            return true;
        }

        TokenizedSaveLines kept = tokenized_save_lines(text);
        if (!interpreter_last_loaded_text || *interpreter_last_loaded_text != text ||
            interpreter->program_lines.empty()) {
            if (kept.lines.empty()) {
                driver.unlock();
                notify(_("Nothing to save to .bas: No numbered lines found in the editor.") + "\n");
                return false;
            }
            join_interpreter_thread(*this);
            interpreter->reset();
            load_editor_program(kept.lines);
        }
        write(path, interpreter->serialize_program());

        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec || size < kMinimumTokenizedSize) {
            driver.unlock();
            show_error_dialog(_("Failed to write to file, please try a different location."));
            return false;
        }
        mark_editor_saved_state();
        interpreter_last_loaded_text = text;
        save_lines_left_out = kept.left_out;
        return true;
    } catch (const std::exception& e) {
        // The box waits for the user; the loop need not wait with it.
        if (driver.owns_lock()) driver.unlock();
        show_error_dialog(format_message(_("ERROR saving file: %s"), std::vector<MessageArg>{exception_text(e)}));
        return false;
    }
}

void MyFrame::on_program_saved_from_command(const std::string& /*filename_path*/) {
    post([this] { mark_editor_saved_state(); });
}

}  // namespace tolvan
