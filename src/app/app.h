#pragma once
// The application object: makes the program folder the working directory,
// activates the saved interface language and builds the main window.
#include <wx/app.h>

namespace tolvan {

class MyFrame;

class App : public wxApp {
public:
    bool OnInit() override;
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

// True when an argument equals "--post-update-focus" exactly.
bool has_post_update_flag(int argc, char** argv);

}  // namespace tolvan
