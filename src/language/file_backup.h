#pragma once
// Keeping a damaged data file (settings.json, ram.dat) beside itself before
// the program writes over it, so nothing the user had is lost.
#include <filesystem>
#include <optional>
#include <string>

namespace tolvan {

// Keeps the damaged file at `file` as <file>.bak. With `bytes` (what was
// read from it), the backup holds exactly those bytes; a link at the backup's
// name is replaced, never followed. Without them (the file could not be
// read), the file itself, or the link in its place, is renamed to the
// backup's name, so its bytes stay as they are and a linked file is left
// untouched. Anything but a regular file is left alone. Best effort: a
// backup that cannot be made is skipped. Never throws.
void keep_damaged_file(const std::filesystem::path& file, const std::optional<std::string>& bytes);

}  // namespace tolvan
