#pragma once
// Reads a whole file as bytes.
#include <filesystem>
#include <string>

namespace tolvan {

// The file's bytes. Throws std::system_error (the errno code, the path as
// its text) when it cannot be opened or read.
std::string read_file_bytes(const std::filesystem::path& path);

}  // namespace tolvan
