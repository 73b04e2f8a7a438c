#pragma once
// Keeping a damaged data file (settings.json, ram.dat) beside itself before
// the program writes over it, so nothing the user had is lost.
#include <filesystem>
#include <optional>
#include <string>

namespace tolvan {

// The name the next backup of `file` takes: <file>.bak, or when that is
// taken (by a file or a folder; a link there is replaced, never followed)
// <file>.bak.2, .bak.3 and so on, the
// first name that is free. An earlier backup may be the user's only good
// copy (the file that replaced it was made of defaults), so none is ever
// written over; empty when no name up to .bak.999 is free.
std::filesystem::path next_backup_name(const std::filesystem::path& file);

// Keeps the damaged file at `file` under next_backup_name. With `bytes`
// (what was read from it), the backup holds exactly those bytes. Without
// them (the file could not be read), the file itself, or the link in its
// place, is renamed to the backup's name, so its bytes stay as they are and
// a linked file is left untouched. Anything but a regular file is left
// alone. Best effort: a backup that cannot be made is skipped. Never throws.
void keep_damaged_file(const std::filesystem::path& file, const std::optional<std::string>& bytes);

}  // namespace tolvan
