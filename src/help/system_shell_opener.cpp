/*
 * Opens a document in the desktop's default application through wxWidgets; the result tells
 * whether the launch worked, not what the application then did.
 */
#include "help/system_shell_opener.h"

#include <wx/utils.h>

namespace tolvan {

namespace {

class ToolkitShellOpener final : public ShellOpener {
public:
    bool open_document(const std::filesystem::path& path) override {
        return wxLaunchDefaultApplication(wxString::FromUTF8(path.string()));
    }
};

}  // namespace

std::unique_ptr<ShellOpener> make_system_shell_opener() { return std::make_unique<ToolkitShellOpener>(); }

}  // namespace tolvan
