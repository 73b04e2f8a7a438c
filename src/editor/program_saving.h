#pragma once
// Saving the editor's program: Save program, Save program as, the file
// writer both use, and the window's side of a typed SAVE (GUI thread, but
// for the SAVE callback).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tolvan {

class ProgramFilesHost;
class ProgramSync;
class SavedState;
class WindowServices;

class ProgramSaving {
public:
    using FileWriter = std::function<void(const std::filesystem::path&, std::string_view)>;

    ProgramSaving(WindowServices& window, ProgramFilesHost& host, SavedState& saved, ProgramSync& sync);

    // Save program (Ctrl+S), also the close's Yes: under the current name in
    // the programs folder; without a name, Save program as. `heard`, when
    // given, runs once the saved announcement has been spoken, in place of
    // naming the mode (the close waits for it); a save that fails or is
    // cancelled never runs it.
    void on_save_program(std::function<void()> heard = {});
    // Save program as (Ctrl+Shift+S): the path from the save dialog.
    void on_save_program_as(std::function<void()> heard = {});
    // Writes the editor's program to `path`: ".txt" as program text, any
    // other name tokenized. False when refused or failed, after telling why.
    bool save_program_to_path(const std::filesystem::path& path);
    // The interpreter's program_saved_callback, on the thread of a typed SAVE.
    void on_program_saved_from_command(const std::string& filename_path);
    // The spoken Yes/No question before a .bas save turns the letters that
    // `described` names into "?" (GUI thread): true for Yes.
    bool confirm_code_page_losses(const std::string& described);
    // The interpreter's confirm_code_page_losses_callback, on the thread of
    // a typed SAVE: the window asks; No when the command ends meanwhile.
    bool confirm_code_page_losses_from_command(const std::string& described);
    // "Program saved to '%s'." then the mode (or `heard`); posted 50 ms
    // after a save.
    void announce_program_saved(std::size_t lines_left_out, std::function<void()> heard = {});
    // Non-blank editor lines that the last tokenized save left out.
    std::size_t save_lines_left_out() const { return save_lines_left_out_; }
    // Where a save's bytes go; empty: written atomically (tests replace it).
    void set_write_program_file(FileWriter writer) { write_program_file_ = std::move(writer); }

private:
    void post_saved_announcement(std::function<void()> heard);

    WindowServices& window_;
    ProgramFilesHost& host_;
    SavedState& saved_;
    ProgramSync& sync_;
    std::size_t save_lines_left_out_ = 0;
    FileWriter write_program_file_;
};

}  // namespace tolvan
