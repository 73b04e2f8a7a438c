#include "language/file_backup.h"

#include <system_error>

#include "language/atomic_file.h"

namespace tolvan {

void keep_damaged_file(const std::filesystem::path& file, const std::optional<std::string>& bytes) {
    std::filesystem::path backup = file;
    backup += ".bak";
    try {
        if (bytes) {
            write_file_atomically(backup, *bytes, LinkAtTarget::replace);
            return;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return;
        std::filesystem::rename(file, backup, ec);
    } catch (...) {
        // Without a backup the program still goes on.
    }
}

}  // namespace tolvan
