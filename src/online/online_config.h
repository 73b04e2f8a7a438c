#pragma once
// Where the online services go and whom they trust. The program uses the
// defaults (the system CA bundle, the build's or the environment's host);
// a test hands its own in-process.
#include <optional>
#include <string>

#include "platform/http_client.h"

namespace tolvan {

struct OnlineConfig {
    HttpClientConfig http;
    // None: service_host() (src/online/logic/service_host.h).
    std::optional<std::string> service_host;
};

}  // namespace tolvan
