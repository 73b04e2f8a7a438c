#pragma once
// Reads a whole file as bytes.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

namespace tolvan {

// A file longer than the reader accepts; what() is the translated
// "The file is too large: more than N bytes."
class FileTooLarge : public std::runtime_error {
public:
    explicit FileTooLarge(std::size_t max_bytes);
};

// The file's bytes. Throws std::system_error (the errno code, the path as
// its text) when it cannot be opened or read, and FileTooLarge when it holds
// more than `max_bytes` (nothing beyond the limit is held).
std::string read_file_bytes(const std::filesystem::path& path,
                            std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

}  // namespace tolvan
