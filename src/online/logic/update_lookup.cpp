/*
 * Reads the published version texts and decides whether a newer installer is on offer. The stable
 * file comes first and is required: if it is unreadable or invalid, the lookup ends with an
 * outcome of its own. The beta file is optional, and without it the stable answer stands. The
 * texts then become keys that are compared with the running version, and the winning channel
 * supplies both the version and the installer address.
 */
#include "online/logic/update_lookup.h"

#include <optional>

#include "window/logic/service_host.h"
#include "online/logic/version_rule.h"

namespace tolvan {

namespace {

constexpr std::size_t kVersionFileLimit = 64 * 1024;

struct VersionText {
    HttpResult result;
    std::string text;  // stripped
};

VersionText read_version_file(const HttpClient& client, std::string_view host, std::string_view path) {
    VersionText file;
    file.result = client.get(service_address(host, path), version_file_options());
    if (file.result.ok()) file.text = std::string(strip_version_text(file.result.body));
    return file;
}

}  // namespace

HttpOptions version_file_options() {
    HttpOptions options;
    options.connect_timeout_ms = 5000;
    options.idle_timeout_s = 5;
    options.max_body = kVersionFileLimit;
    options.https_only = true;
    return options;
}

UpdateLookup look_up_update(const HttpClient& client, std::string_view host, std::string_view update_channel,
                            std::string_view running_version) {
    UpdateLookup lookup;
    VersionText stable = read_version_file(client, host, STABLE_VERSION_PATH);
    if (!stable.result.ok()) {
        lookup.outcome = UpdateOutcome::request_failed;
        lookup.failed_request = std::move(stable.result);
        return lookup;
    }
    if (stable.text.empty() || !is_valid_version(stable.text)) {
        lookup.outcome = UpdateOutcome::invalid_version;
        return lookup;
    }
    std::optional<std::string> beta_text;
    if (reads_beta_file(update_channel)) {
        VersionText beta = read_version_file(client, host, BETA_VERSION_PATH);
        // A beta file that cannot be read or holds no version is passed over.
        if (beta.result.ok() && !beta.text.empty() && is_valid_version(beta.text)) beta_text = std::move(beta.text);
    }
    const auto running = parse_ver(running_version);
    const auto stable_key = parse_ver(stable.text);
    // The stable text has passed is_valid_version, but the running version is checked here for the
    // first time: a text such as "dev" gives no key.
    if (!running || !stable_key) {
        lookup.outcome = UpdateOutcome::compare_failed;
        return lookup;
    }
    const std::optional<VersionKey> beta_key = beta_text ? parse_ver(*beta_text) : std::nullopt;
    const auto channel = choose_candidate(*running, *stable_key, beta_key);
    // The outcome is still up_to_date, its default.
    if (!channel) return lookup;
    lookup.outcome = UpdateOutcome::update_found;
    if (*channel == Channel::beta) {
        // Beta is chosen only when a beta key was passed in, and that key exists only with
        // beta_text, so the dereference holds.
        lookup.candidate = {*beta_text, service_address(host, BETA_INSTALLER_PATH)};
    } else {
        lookup.candidate = {stable.text, service_address(host, STABLE_INSTALLER_PATH)};
    }
    return lookup;
}

}  // namespace tolvan
