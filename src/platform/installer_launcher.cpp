#include "platform/installer_launcher.h"

#include "language/lang.h"

namespace tolvan {

namespace {

// The installer is a Windows program: it is downloaded and verified, then
// left for the user to install by hand.
class UnsupportedInstallerLauncher final : public InstallerLauncher {
public:
    std::optional<std::string> launch(const std::filesystem::path&, const std::vector<std::string>&) override {
        return _("Automatic installation of updates is not supported on this system.");
    }
};

}  // namespace

std::unique_ptr<InstallerLauncher> make_installer_launcher() {
    return std::make_unique<UnsupportedInstallerLauncher>();
}

}  // namespace tolvan
