#pragma once
// The program folder: the folder that holds the executable and its own files
// (locales, sounds, help pages, language files).
#include <filesystem>

namespace tolvan {

// The folder of /proc/self/exe. The environment variable TOLVAN_PROGRAM_DIR,
// read once, replaces it (tests and staged runs point it at the staged folder).
std::filesystem::path program_dir();

// Replaces the program folder for the rest of the process (tests). An empty
// path restores the default.
void set_program_dir_for_tests(const std::filesystem::path& dir);

}  // namespace tolvan
