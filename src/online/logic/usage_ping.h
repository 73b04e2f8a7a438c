#pragma once
// What the usage ping sends: its body from the settings and the occasion,
// and the request's options.
#include <string>

#include "platform/http_client.h"
#include "settings_store/default_settings.h"

namespace tolvan {

// collect_analytics, true when missing.
bool usage_ping_enabled(const Settings& settings);
// user_id, "unknown" when missing or not a text.
std::string usage_ping_user_id(const Settings& settings);
// action, data, uuid in that order, form-encoded.
std::string usage_ping_body(const std::string& action, const std::string& data, const std::string& user_id);
// https only, 3 s to connect and 3 s without a byte; the answer is not kept.
HttpOptions usage_ping_options();

}  // namespace tolvan
