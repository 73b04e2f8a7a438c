// The process: Czech first, the saved interface language, a display check,
// then the application object and its event loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <X11/Xlib.h>
#include <wx/app.h>
#include <wx/init.h>

#include "app/app.h"
#include "window/logic/platform_helpers.h"
#include "app/logic/startup_language.h"
#include "language/lang.h"
#include "language/program_dir.h"
#include "speech/request_trace.h"

wxIMPLEMENT_APP_NO_MAIN(tolvan::App);

namespace {

// A Wayland session, or an X server that answers.
bool display_available() {
    const char* backend = std::getenv("GDK_BACKEND");
    const bool x11_only = backend && std::string_view(backend) == "x11";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!x11_only && wayland && *wayland) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

// The start of the process; main() reports what escapes it.
int run(int argc, char** argv) {
    using namespace tolvan;
    // The toolkit keeps GTK from setting the C library's locale, so numbers
    // keep their decimal point; nothing here sets it either.
    early_startup();

    // The program folder becomes the working directory; failures are ignored.
    std::error_code ec;
    std::filesystem::current_path(program_dir(), ec);

    std::string language = "cs";
    try {
        language = read_language_setting(get_base_config_dir() / "settings.json");
    } catch (const std::exception&) {
        // No data folder: the start goes on in Czech.
    }
    activate_language(language);

    if (const char* trace = std::getenv("TOLVAN_TRACE"); trace && *trace) request_trace_open(trace);

    if (!display_available()) {
        std::printf("%s\n", _("No display is available, so the window cannot be shown.").c_str());
        return 1;
    }
    return wxEntry(argc, argv) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (...) {
        // Before the window exists the terminal is the only way to tell.
        tolvan::report_start_failure(std::current_exception());
        return 1;
    }
}
