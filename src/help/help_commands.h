#pragma once
// Help > Open help (Ctrl+F1): the voiced help browser, then the window's
// mode again. Help > Open help in web browser: the language's HTML help
// page (else the Czech one) in the desktop's browser.
#include <memory>

#include "platform/shell_opener.h"

namespace tolvan {

class HelpHost;
class WindowServices;

class HelpCommands {
public:
    HelpCommands(WindowServices& window, std::unique_ptr<HelpHost> host, std::unique_ptr<ShellOpener> opener);
    ~HelpCommands();

    // GUI thread; returns when the browser has closed.
    void on_open_help_voiced();
    // GUI thread; never waits for the browser program.
    void on_open_help();

    // The opener of the HTML page (tests put a fake in).
    void set_shell_opener(std::unique_ptr<ShellOpener> opener) { opener_ = std::move(opener); }

private:
    WindowServices& window_;
    std::unique_ptr<HelpHost> host_;
    std::unique_ptr<ShellOpener> opener_;
};

}  // namespace tolvan
