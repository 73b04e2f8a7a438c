#pragma once
// The service host and every address formed on it: "https://", the host
// (with an optional port) and a path below "/tolvan/interpreter/". The host
// is a build setting (TOLVAN_SERVICE_HOST, a name under ".invalid" unless
// the build names one); the environment variable of the same name
// overrides it, for tests.
#include <string>
#include <string_view>

namespace tolvan {

inline constexpr std::string_view CATALOG_PATH = "/tolvan/interpreter/catalog.json";
inline constexpr std::string_view PROGRAMS_PATH = "/tolvan/interpreter/programs/";
inline constexpr std::string_view STABLE_VERSION_PATH = "/tolvan/interpreter/version.txt";
inline constexpr std::string_view BETA_VERSION_PATH = "/tolvan/interpreter/beta.txt";
inline constexpr std::string_view STABLE_INSTALLER_PATH = "/tolvan/interpreter/tbisetup.exe";
inline constexpr std::string_view BETA_INSTALLER_PATH = "/tolvan/interpreter/tbisetupbeta.exe";
inline constexpr std::string_view ANALYTICS_PATH = "/tolvan/interpreter/analytics/track.php";

// The build's host.
std::string default_service_host();
// The environment's TOLVAN_SERVICE_HOST when set and not blank, else the build's.
std::string service_host();
// "https://" + host + path.
std::string service_address(std::string_view host, std::string_view path);
// The programs folder's address: "https://", the host, PROGRAMS_PATH.
std::string base_url_prefix(std::string_view host);

// Bytes a URL cannot carry (controls, blank, DEL, non-ASCII) as upper-case
// %XX of their UTF-8; every other character is kept as it is.
std::string percent_encode_unsafe(std::string_view text);

// A catalog name made an address: trimmed; one that begins "http://" or
// "https://" in any letter case is taken as it stands, any other goes after
// `prefix` without its leading "/" characters. Unsafe bytes are encoded
// either way, so a name with "Č" or a blank can be fetched and no line end
// reaches a request.
std::string resolve_catalog_address(std::string_view name, std::string_view prefix);

}  // namespace tolvan
