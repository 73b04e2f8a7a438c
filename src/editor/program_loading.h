#pragma once
// Loading programs: File > Open program, LOAD with a name or "?", and the
// loaders. Each load reads, parses and fills the interpreter on a thread of
// its own and posts what the controls show, in order: the editor text
// before its saved state.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "language/token.h"

namespace tolvan {

class ProgramFilesHost;
class ProgramSync;
class SavedState;
class WindowServices;

class ProgramLoading {
public:
    ProgramLoading(WindowServices& window, ProgramFilesHost& host, SavedState& saved, ProgramSync& sync);
    // Loaders still running are waited for.
    ~ProgramLoading();
    ProgramLoading(const ProgramLoading&) = delete;
    ProgramLoading& operator=(const ProgramLoading&) = delete;

    // File > Open program (Ctrl+O), LOAD ? and DIR: the spoken list of the
    // programs folder (GUI thread).
    void load_file();
    // The interpreter's LOAD callbacks (any thread): they post and return.
    void trigger_load_file_dialog();
    void handle_load_command(const std::string& filename);
    // GUI thread: finds the file named by LOAD and starts its loader, or
    // says that there is none.
    void handle_load_command_on_main_thread(const std::string& filename);
    // The loaders, each on a new thread. `mode_switches_at_start` is the
    // count of mode switches when the load began.
    void load_program_in_background(const std::filesystem::path& pathname, int mode_switches_at_start);
    void load_text_program_in_background(const std::filesystem::path& pathname, int mode_switches_at_start);
    // Any thread: the end of a load returns to interactive mode, unless the
    // user switched to the editor while it ran.
    void return_to_conversational_after_load(int mode_switches_at_start);
    // Any thread: the interpreter reset, its debug state cleared, then
    // holding `lines_list`. Failures go to the caller.
    void load_parsed_bas_into_interpreter(const std::vector<TolvanBasicLine>& lines_list);
    // The window's teardown, while speech is still served: a loader uses
    // the window to its end.
    void join_program_loaders();

private:
    void start_program_loader(std::function<void()> work);

    struct Loader {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    WindowServices& window_;
    ProgramFilesHost& host_;
    SavedState& saved_;
    ProgramSync& sync_;
    std::mutex loaders_mutex_;
    std::vector<Loader> loaders_;
};

}  // namespace tolvan
