#pragma once
// The compiled message catalogs for tests that check translated texts.
// Header only, so the tests of the layers above include it too.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tolvan::test {

// The staged "locales" folder when the build made it; otherwise a folder
// where the catalogs are compiled from the sources (empty when msgfmt fails).
inline std::filesystem::path built_locales_dir() {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        const fs::path stage = fs::path(TOLVAN_STAGE_DIR) / "locales";
        if (fs::exists(stage / "cs" / "LC_MESSAGES" / "tolvan.mo")) return stage;
        const fs::path own = fs::temp_directory_path() / ("tolvan-test-locales-" + std::to_string(::getpid()));
        for (const char* lang : {"cs", "sk", "es"}) {
            const fs::path out = own / lang / "LC_MESSAGES";
            fs::create_directories(out);
            const std::string command = "msgfmt -o '" + (out / "tolvan.mo").string() + "' '" + TOLVAN_SOURCE_DIR +
                                        "/data/locales/" + lang + ".po'";
            if (std::system(command.c_str()) != 0) return fs::path();
        }
        return own;
    }();
    return dir;
}

}  // namespace tolvan::test
