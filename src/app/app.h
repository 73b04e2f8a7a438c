#pragma once
// The application object: makes the program folder the working directory,
// activates the saved interface language and builds the main window.
#include <exception>
#include <string>

#include <wx/app.h>

namespace tolvan {

class MyFrame;

class App : public wxApp {
public:
    // A window that cannot be built ends the start with the reason on the
    // terminal (nothing else is there to tell it).
    bool OnInit() override;
    // A failure in a handler or a posted call is heard in the window, which
    // goes on, instead of ending the program.
    bool OnExceptionInMainLoop() override;
    // The window is gone: the audio device closes before the toolkit and the
    // program's statics are torn down.
    int OnExit() override;
    // Keeps the toolkit from parsing our command line.
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }
    void OnInitCmdLine(wxCmdLineParser&) override {}

    MyFrame* frame = nullptr;
};

// The start-up steps of the process before the application object: Czech
// first, then the collation check. Called once by main().
void early_startup();

// The saved interface language, for our catalogs.
void activate_language(const std::string& code);
// The toolkit's stock texts (Yes, No, OK, Cancel) in that language, and
// every button shown with its own label (button_labels.h); needs the
// application object.
void install_toolkit_translations(const std::string& code);

// The toolkit's settings the window relies on; needs the toolkit started.
// A text entry never selects its text when it takes the focus: a line typed
// ahead or placed by EDIT would be replaced by the next key.
void apply_toolkit_settings();

// "The program could not start: <reason>" on the standard error stream.
void report_start_failure(const std::exception_ptr& error);

// True when an argument equals "--post-update-focus" exactly.
bool has_post_update_flag(int argc, char** argv);

}  // namespace tolvan
