#include "language/file_bytes.h"

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

FileTooLarge::FileTooLarge(std::size_t max_bytes)
    : std::runtime_error(format_message(_("The file is too large: more than %s bytes."),
                                        std::vector<MessageArg>{static_cast<std::int64_t>(max_bytes)})) {}

std::string read_file_bytes(const std::filesystem::path& path, std::size_t max_bytes) {
    // A pipe in the file's place must not hold the reader until a writer
    // comes. Regular files ignore the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), path.string());
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw std::system_error(err, std::generic_category(), path.string());
        }
        if (n == 0) break;
        // Counted while reading: a file that grows, or has no size (a pipe),
        // is cut off too.
        if (static_cast<std::size_t>(n) > max_bytes - bytes.size()) {
            ::close(fd);
            throw FileTooLarge(max_bytes);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace tolvan
