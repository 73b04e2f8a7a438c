#pragma once
// One update check against the service host: the stable version file, the
// beta file on the beta channel, the version rule, and the candidate with
// the installer that goes with its file. Any thread; no control, no text of
// the message catalog (a failed request's description is built by whoever
// reports it).
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace tolvan {

struct UpdateCandidate {
    std::string candidate_version;  // as the version file holds it, stripped
    std::string installer_url;
};

enum class UpdateOutcome {
    update_found,
    up_to_date,
    request_failed,   // the stable file could not be read
    invalid_version,  // the stable text is empty or not a version
    compare_failed,   // the running or the stable key is empty
};

struct UpdateLookup {
    UpdateOutcome outcome = UpdateOutcome::up_to_date;
    UpdateCandidate candidate;  // update_found
    HttpResult failed_request;  // request_failed
};

// https only, 5 s to connect and 5 s without a byte, at most 64 KiB.
HttpOptions version_file_options();

UpdateLookup look_up_update(const HttpClient& client, std::string_view host, std::string_view update_channel,
                            std::string_view running_version);

}  // namespace tolvan
