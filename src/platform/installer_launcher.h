#pragma once
// Starts a verified installer as a process of its own. On this system
// automatic installation is not supported: the layer says so and starts
// nothing.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// After the installer's path, in this order.
inline const std::vector<std::string> INSTALLER_ARGUMENTS = {"/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART",
                                                             "/CLOSEAPPLICATIONS"};

class InstallerLauncher {
public:
    virtual ~InstallerLauncher() = default;
    // None when the installer was started (not waited for); otherwise why
    // not, in the interface language. GUI thread.
    virtual std::optional<std::string> launch(const std::filesystem::path& installer,
                                              const std::vector<std::string>& arguments) = 0;
};

std::unique_ptr<InstallerLauncher> make_installer_launcher();

}  // namespace tolvan
