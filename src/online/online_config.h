#pragma once
// Where the online services go and whom they trust. The program uses the
// defaults (the system CA bundle, the build's or the environment's host);
// a test hands its own in-process.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/code_signature_verifier.h"
#include "platform/http_client.h"

namespace tolvan {

struct OnlineConfig {
    HttpClientConfig http;
    // None: service_host() (src/online/logic/service_host.h).
    std::optional<std::string> service_host;
    // What a downloaded installer's signature is checked against.
    SignatureTrust signature = default_signature_trust();
    // None: default_update_folder() (src/online/logic/installer_download.h).
    std::optional<std::filesystem::path> update_folder;
};

}  // namespace tolvan
