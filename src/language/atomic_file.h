#pragma once
// Replacing a file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the target.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace tolvan {

// Throws std::system_error (what(): the path and the system's description)
// when any step fails; the old file is then left as it was and the temporary
// file removed. A symbolic link is followed: the file it names is replaced;
// with LinkAtTarget::replace a link at `path` is itself replaced by the file.
// Stale temporary files in the target's folder are removed first. A file
// this user may not write (EACCES, EPERM, EROFS) is refused and kept as it
// is; one they may write is replaced with its permission bits kept, which
// also means a hard link to it goes on holding the old bytes.
enum class LinkAtTarget { follow, replace };
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                           LinkAtTarget link = LinkAtTarget::follow);

// At most this many bytes of the target's name go into its temporary's
// name, which is then never longer than 1 + 32 + 4 + 10 + 1 + 10 + 1 + 10
// bytes: well inside the 255 of any file system.
inline constexpr std::size_t TEMPORARY_STEM_BYTES = 32;

// A process killed while writing leaves its temporary file behind. This
// removes, from `folder` only (not below it), the temporary files that
// write_file_atomically made in processes no longer running: regular files
// of this user named ".<name>.tmp<pid>-<n>-<n>", where <name> is the start of
// the target's name (older versions put the whole name there; those are
// removed too). A file of a live process, of another user, or of any other
// name is left alone. Never throws; returns how many files were removed.
std::size_t remove_stale_temporaries(const std::filesystem::path& folder);

// The pid in the name of one of our temporary files, or 0 for another name.
int temporary_file_owner(std::string_view file_name);

}  // namespace tolvan
