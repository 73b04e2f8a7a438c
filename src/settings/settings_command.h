#pragma once
// File > Settings (Ctrl+P): the settings dialog with its spoken title, and
// what OK or Cancel does with the window's settings.
#include <memory>

#include "window/window_services.h"
#include "dialogs/folder_picker_dialog.h"

namespace tolvan {

class SettingsCommandHost;

class SettingsCommand {
public:
    SettingsCommand(WindowServices& window, std::unique_ptr<SettingsCommandHost> host);
    ~SettingsCommand();

    // GUI thread; returns when the dialog has closed.
    void on_show_settings();

    // Where the folder picker of the dialog reads (tests).
    void set_folder_sources(FolderSources sources) { folder_sources_ = std::move(sources); }

private:
    WindowServices& window_;
    std::unique_ptr<SettingsCommandHost> host_;
    FolderSources folder_sources_ = system_folder_sources();
};

}  // namespace tolvan
