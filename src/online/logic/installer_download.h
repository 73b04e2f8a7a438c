#pragma once
// The installer's way from the service host to a start: downloaded into a
// folder of the user's own, kept under its name only when complete, checked
// for our publisher's signature, and only then handed to the launcher.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/code_signature_verifier.h"
#include "platform/http_client.h"
#include "platform/installer_launcher.h"

namespace tolvan {

inline constexpr const char* INSTALLER_FILE_NAME = "tolvan_update_setup.exe";

// ${XDG_CACHE_HOME:-$HOME/.cache}/Fendor/TolvanBasicInterpreter/updates: not
// the shared temporary folder, where anyone could lay a file of that fixed
// name in our way.
std::filesystem::path default_update_folder();

// https only, 60 s to connect and 60 s without a byte, at most 256 MiB.
HttpOptions installer_download_options();

struct InstallerDownload {
    std::filesystem::path file;  // set on success
    std::string failure;         // the description, in the interface language
    bool ok() const { return failure.empty(); }
};

// Makes `folder` (mode 0700; an existing one must be ours and not a link),
// downloads `url` into a new file there (O_EXCL|O_NOFOLLOW) and renames it
// to INSTALLER_FILE_NAME only after a complete success: a failed request
// leaves an older installer as it was. GUI thread (descriptions are
// translated); blocks for the download.
InstallerDownload download_installer(const HttpClient& client, const std::string& url,
                                     const std::filesystem::path& folder);

// Downloads, verifies and starts; none when the installer was started,
// else the failure's description. Unverified code is never started.
std::optional<std::string> download_and_start_installer(const HttpClient& client, const std::string& url,
                                                        const std::filesystem::path& folder,
                                                        CodeSignatureVerifier& verifier,
                                                        InstallerLauncher& launcher);

}  // namespace tolvan
