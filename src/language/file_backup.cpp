#include "language/file_backup.h"

#include <string>
#include <system_error>

#include "language/atomic_file.h"

namespace tolvan {

std::filesystem::path next_backup_name(const std::filesystem::path& file) {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path backup = file;
        backup += n == 1 ? std::string(".bak") : ".bak." + std::to_string(n);
        std::error_code ec;
        // A link there is no copy of the user's: it is replaced, never followed.
        const auto status = std::filesystem::symlink_status(backup, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) return {};
        if (!std::filesystem::exists(status) || std::filesystem::is_symlink(status)) return backup;
    }
    return {};
}

void keep_damaged_file(const std::filesystem::path& file, const std::optional<std::string>& bytes) {
    try {
        const std::filesystem::path backup = next_backup_name(file);
        if (backup.empty()) return;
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
