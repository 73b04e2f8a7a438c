// Any settings.json: loading never throws, and whatever it gives is written
// in the file's layout and read back unchanged at the next start.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings_store/settings_file.h"

namespace {

std::filesystem::path folder_of_this_run() {
    return std::filesystem::temp_directory_path() / ("tolvan-settings-fuzz-" + std::to_string(::getpid()));
}

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        std::filesystem::create_directories(folder_of_this_run());
        // Registered before `dir` is complete, so at exit `dir` is destroyed first and this
        // handler runs after it. It therefore builds the path anew; the process id gives the same
        // one.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder_of_this_run(), ec);
        });
        return folder_of_this_run();
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = folder() / "settings.json";
    std::error_code ec;
    // Backups left by the previous input would make this run depend on it.
    for (const char* old : {"settings.json.bak", "settings.json.bak.2"}) std::filesystem::remove(folder() / old, ec);
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the load.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    const tolvan::SettingsLoad first = tolvan::load_settings_file(file, "/home/u/Tolvan Basic", "2.0");
    tolvan::save_settings_file(file, first.settings);
    const tolvan::SettingsLoad again = tolvan::load_settings_file(file, "/home/u/Tolvan Basic", "2.0");
    // The first load may report an error, as the bytes are arbitrary; the second reads what was
    // just saved, so it must report none and ask for no further save.
    if (again.error || again.needs_save || again.settings.dump() != first.settings.dump()) __builtin_trap();
    return 0;
}
