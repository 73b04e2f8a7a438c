/*
 * Finds one folder the first time it is needed and keeps it, with a possible override, in a
 * process-wide state behind a mutex. Later calls only choose between the two stored paths and
 * return a copy, so no caller holds a reference into the shared state.
 */
#include "language/program_dir.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace tolvan {

namespace {

std::filesystem::path detect_program_dir() {
    if (const char* env = std::getenv("TOLVAN_PROGRAM_DIR"); env != nullptr && *env != '\0')
        return std::filesystem::path(env);
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error_code forms keep a failed lookup from throwing: the current directory then stands
    // in.
    if (ec || exe.empty()) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

struct ProgramDirState {
    std::mutex mutex;
    std::filesystem::path detected = detect_program_dir();
    std::filesystem::path override_dir;
};

ProgramDirState& state() {
    // Never destroyed: worker threads may still ask while the process exits.
    static ProgramDirState* s = new ProgramDirState;
    return *s;
}

}  // namespace

std::filesystem::path program_dir() {
    ProgramDirState& s = state();
    std::lock_guard lock(s.mutex);
    return s.override_dir.empty() ? s.detected : s.override_dir;
}

void set_program_dir_for_tests(const std::filesystem::path& dir) {
    ProgramDirState& s = state();
    std::lock_guard lock(s.mutex);
    s.override_dir = dir;
}

}  // namespace tolvan
