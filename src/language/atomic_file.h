#pragma once
// Replacing a file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the target.
#include <filesystem>
#include <string_view>

namespace tolvan {

// Throws std::system_error (what(): the path and the system's description)
// when any step fails; the old file is then left as it was and the temporary
// file removed. A symbolic link is followed: the file it names is replaced.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tolvan
