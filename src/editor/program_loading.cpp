// Loading programs: LOAD with a name, the two loaders and what they put
// into the interpreter. A loader runs on a thread of its own; it reads,
// parses and loads the interpreter itself and posts every change of a
// control or of the window's saved state, in the order the window must see
// them (the editor text before the saved state, which the dirty flag relies
// on).
#include "editor/program_loading.h"

#include <exception>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "window/logic/program_load_texts.h"
#include "editor/program_files_host.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "engine/interpreter.h"
#include "engine/program_file_paths.h"
#include "language/bas_format.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace fs = std::filesystem;

namespace tolvan {

ProgramLoading::ProgramLoading(WindowServices& window, ProgramFilesHost& host, SavedState& saved,
                               ProgramSync& sync)
    : window_(window), host_(host), saved_(saved), sync_(sync) {}

ProgramLoading::~ProgramLoading() { join_program_loaders(); }

void ProgramLoading::handle_load_command(const std::string& filename) {
    window_.post([this, filename] { handle_load_command_on_main_thread(filename); });
}

void ProgramLoading::handle_load_command_on_main_thread(const std::string& filename) {
    const fs::path folder = host_.programs_folder();
    const std::optional<fs::path> found = find_load_name(folder, filename);
    if (!found) {
        // On a line of its own: the prompt that follows starts the next one.
        // The return says "Ready", so the notice adds none of its own.
        window_.notify(format_message(_("ERROR: File '%s' not found."), std::vector<MessageArg>{filename}) + "\n",
                       [this] { host_.reset_to_conversational_mode(); }, "");
        return;
    }
    const fs::path path = folder / *found;
    const int switches = host_.mode_switches();
    if (has_extension_any_case(path, ".bas"))
        start_program_loader([this, path, switches] { load_program_in_background(path, switches); });
    else
        start_program_loader([this, path, switches] { load_text_program_in_background(path, switches); });
}

void ProgramLoading::return_to_conversational_after_load(int mode_switches_at_start) {
    window_.post([this, mode_switches_at_start] {
        // The user went to the editor while the load ran: the editor keeps
        // the keys, and what is typed there stays there.
        if (host_.mode_switches() != mode_switches_at_start && host_.editor_mode_active()) return;
        host_.reset_to_conversational_mode();
    });
}

void ProgramLoading::load_program_in_background(const fs::path& pathname, int mode_switches_at_start) {
    host_.erase_output();
    try {
        const ParsedBasFile parsed = parse_bas_file(pathname);
        const std::string filename = pathname.filename().string();
        {
            const std::unique_lock driver = host_.take_interpreter_for_load();
            if (host_.window_closing()) return;
            load_parsed_bas_into_interpreter(parsed.lines_list);
            std::string text = program_text_of(parsed.lines_list);
            // Setting the text raises the editor's text event before the
            // saved state is marked, so the editor ends up unchanged.
            window_.post([this, filename, text = std::move(text)] {
                saved_.set_current_program_filename(filename);
                host_.editor_control()->SetValue(wxString::FromUTF8(text));
                saved_.mark_editor_saved_state();
                saved_.set_interpreter_last_loaded_text(text);
            });
        }
        // The clearing of the screen has run before the report is written:
        // a write queued earlier would be cleared along with the old screen.
        sync_.call_on_gui_thread_and_wait([] {});
        for (const std::string& line : load_report_lines(filename, parsed.parsing_errors)) {
            if (host_.window_closing()) return;
            host_.display_output(line);
        }
        return_to_conversational_after_load(mode_switches_at_start);
    } catch (const std::exception& e) {
        const std::string message =
            format_message(_("ERROR parsing file: %s"), std::vector<MessageArg>{exception_text(e)});
        window_.post([this, message] { window_.show_error_dialog(message); });
    }
}

void ProgramLoading::load_text_program_in_background(const fs::path& pathname, int mode_switches_at_start) {
    try {
        const std::string text = read_program_text_file(pathname);
        const std::string filename = pathname.filename().string();
        {
            const std::unique_lock driver = host_.take_interpreter_for_load();
            if (host_.window_closing()) return;
            sync_.clear_debug_state();
            window_.post([this, filename, text] {
                saved_.set_current_program_filename(filename);
                host_.editor_control()->SetValue(wxString::FromUTF8(text));
                saved_.mark_editor_saved_state();
            });
            // Its read of the editor is posted after the text above.
            sync_.sync_program_from_editor();
        }
        if (host_.window_closing()) return;
        host_.display_output(
            format_message(_("Text file '%s' loaded into the editor."), std::vector<MessageArg>{filename}));
        return_to_conversational_after_load(mode_switches_at_start);
    } catch (const std::exception& e) {
        const std::string message =
            format_message(_("ERROR loading text file: %s"), std::vector<MessageArg>{exception_text(e)});
        window_.post([this, message] { window_.show_error_dialog(message); });
    }
}

void ProgramLoading::load_parsed_bas_into_interpreter(const std::vector<TolvanBasicLine>& lines_list) {
    host_.interpreter()->reset();
    sync_.clear_debug_state();
    // The loaded lines become the editor's program.
    sync_.load_editor_program(lines_list);
}

void ProgramLoading::start_program_loader(std::function<void()> work) {
    std::lock_guard lock(loaders_mutex_);
    // Loaders that have finished are joined here, so the list stays short.
    for (Loader& loader : loaders_)
        if (loader.done->load() && loader.thread.joinable()) loader.thread.join();
    std::erase_if(loaders_, [](const Loader& loader) { return !loader.thread.joinable(); });
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), done] {
        try {
            work();
        } catch (const std::exception&) {
            // Each loader reports its own failures; nothing may leave a thread.
        }
        *done = true;
    });
    loaders_.push_back(Loader{std::move(thread), std::move(done)});
}

void ProgramLoading::join_program_loaders() {
    std::vector<Loader> loaders;
    {
        std::lock_guard lock(loaders_mutex_);
        loaders.swap(loaders_);
    }
    for (Loader& loader : loaders)
        if (loader.thread.joinable()) loader.thread.join();
}

}  // namespace tolvan
