// Loading programs: LOAD with a name, the two loaders and what they put
// into the interpreter. A loader runs on a thread of its own; it reads,
// parses and loads the interpreter itself and posts every change of a
// control or of the window's saved state, in the order the window must see
// them (the editor text before the saved state, which the dirty flag relies
// on).
#include <chrono>
#include <exception>
#include <thread>

#include "app/my_frame.h"
#include "console/run_threads.h"
#include "editor/logic/program_load_texts.h"
#include "engine/program_file_paths.h"
#include "language/bas_format.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace fs = std::filesystem;

namespace tolvan {
namespace {

// How long a run stopped for a load may take to notice it before it is
// interrupted outright.

}  // namespace

void MyFrame::handle_load_command(const std::string& filename) {
    post([this, filename] { handle_load_command_on_main_thread(filename); });
}

void MyFrame::handle_load_command_on_main_thread(const std::string& filename) {
    const std::optional<fs::path> found = find_load_name(programs_folder, filename);
    if (!found) {
        // On a line of its own: the prompt that follows starts the next one.
        notify(format_message(_("ERROR: File '%s' not found."), std::vector<MessageArg>{filename}) + "\n",
               [this] { reset_to_conversational_mode(); });
        return;
    }
    const fs::path path = programs_folder / *found;
    const int switches = mode_switches;
    if (has_extension_any_case(path, ".bas"))
        start_program_loader([this, path, switches] { load_program_in_background(path, switches); });
    else
        start_program_loader([this, path, switches] { load_text_program_in_background(path, switches); });
}

void MyFrame::return_to_conversational_after_load(int mode_switches_at_start) {
    post([this, mode_switches_at_start] {
        // The user went to the editor while the load ran: the editor keeps
        // the keys, and what is typed there stays there.
        if (mode_switches != mode_switches_at_start && active_mode == "editor") return;
        reset_to_conversational_mode();
    });
}

void MyFrame::load_program_in_background(const fs::path& pathname, int mode_switches_at_start) {
    erase_output();
    try {
        const ParsedBasFile parsed = parse_bas_file(pathname);
        const std::string filename = pathname.filename().string();
        {
            const std::unique_lock driver = take_interpreter_for_load();
            if (closing_) return;
            load_parsed_bas_into_interpreter(parsed.lines_list);
            std::string text = program_text_of(parsed.lines_list);
            // Setting the text raises the editor's text event before the
            // saved state is marked, so the editor ends up unchanged.
            post([this, filename, text = std::move(text)] {
                current_program_filename = filename;
                editor->SetValue(wxString::FromUTF8(text));
                mark_editor_saved_state();
                interpreter_last_loaded_text = text;
            });
        }
        // The clearing of the screen has run before the report is written:
        // a write queued earlier would be cleared along with the old screen.
        call_on_gui_thread_and_wait([] {});
        for (const std::string& line : load_report_lines(filename, parsed.parsing_errors)) {
            if (closing_) return;
            display_output(line);
        }
        return_to_conversational_after_load(mode_switches_at_start);
    } catch (const std::exception& e) {
        const std::string message =
            format_message(_("ERROR parsing file: %s"), std::vector<MessageArg>{exception_text(e)});
        post([this, message] { show_error_dialog(message); });
    }
}

void MyFrame::load_text_program_in_background(const fs::path& pathname, int mode_switches_at_start) {
    try {
        const std::string text = read_program_text_file(pathname);
        const std::string filename = pathname.filename().string();
        {
            const std::unique_lock driver = take_interpreter_for_load();
            if (closing_) return;
            clear_debug_state();
            post([this, filename, text] {
                current_program_filename = filename;
                editor->SetValue(wxString::FromUTF8(text));
                mark_editor_saved_state();
            });
            // Its read of the editor is posted after the text above.
            sync_program_from_editor();
        }
        if (closing_) return;
        display_output(format_message(_("Text file '%s' loaded into the editor."), std::vector<MessageArg>{filename}));
        return_to_conversational_after_load(mode_switches_at_start);
    } catch (const std::exception& e) {
        const std::string message =
            format_message(_("ERROR loading text file: %s"), std::vector<MessageArg>{exception_text(e)});
        post([this, message] { show_error_dialog(message); });
    }
}

void MyFrame::load_parsed_bas_into_interpreter(const std::vector<TolvanBasicLine>& lines_list) {
    interpreter->reset();
    clear_debug_state();
    // The loaded lines become the editor's program.
    load_editor_program(lines_list);
}

void MyFrame::start_program_loader(std::function<void()> work) {
    std::lock_guard lock(program_loaders_mutex_);
    // Loaders that have finished are joined here, so the list stays short.
    for (ProgramLoader& loader : program_loaders_)
        if (loader.done->load() && loader.thread.joinable()) loader.thread.join();
    std::erase_if(program_loaders_, [](const ProgramLoader& loader) { return !loader.thread.joinable(); });
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), done] {
        try {
            work();
        } catch (const std::exception&) {
            // Each loader reports its own failures; nothing may leave a thread.
        }
        *done = true;
    });
    program_loaders_.push_back(ProgramLoader{std::move(thread), std::move(done)});
}

void MyFrame::join_program_loaders() {
    std::vector<ProgramLoader> loaders;
    {
        std::lock_guard lock(program_loaders_mutex_);
        loaders.swap(program_loaders_);
    }
    for (ProgramLoader& loader : loaders)
        if (loader.thread.joinable()) loader.thread.join();
}

}  // namespace tolvan
