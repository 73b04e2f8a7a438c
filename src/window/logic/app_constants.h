#pragma once
// Constants of the application shell.
#include <string_view>

namespace tolvan {

// The program's version: the update check, the usage ping, the About box and
// the version tracking of the settings compare against it.
inline constexpr std::string_view APP_VERSION = "2.0";

}  // namespace tolvan
