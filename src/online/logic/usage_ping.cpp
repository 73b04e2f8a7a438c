/*
 * Decides from the settings whether the usage ping is sent, and supplies its form body and request
 * limits.
 */
#include "online/logic/usage_ping.h"

#include "online/logic/form_encoding.h"

namespace tolvan {

bool usage_ping_enabled(const Settings& settings) { return setting_bool(settings, "collect_analytics", true); }

std::string usage_ping_user_id(const Settings& settings) {
    return setting_text(settings, "user_id", "unknown");
}

std::string usage_ping_body(const std::string& action, const std::string& data, const std::string& user_id) {
    // form_body writes the pairs as listed, so the order of these braces is the order sent.
    return form_body({{"action", action}, {"data", data}, {"uuid", user_id}});
}

HttpOptions usage_ping_options() {
    HttpOptions options;
    options.connect_timeout_ms = 3000;
    options.idle_timeout_s = 3;
    options.max_body = 64 * 1024;
    options.https_only = true;
    return options;
}

}  // namespace tolvan
