#pragma once
// The desktop's opener of documents, through the toolkit (xdg-open and the
// like on Linux).
#include <memory>

#include "platform/shell_opener.h"

namespace tolvan {

std::unique_ptr<ShellOpener> make_system_shell_opener();

}  // namespace tolvan
