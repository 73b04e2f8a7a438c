#include "language/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace tolvan {

namespace {

[[noreturn]] void fail(int err, const std::string& what) {
    throw std::system_error(err, std::generic_category(), what);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now so that a failing close (delayed write errors) is seen.
    int close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

std::filesystem::path resolve_target(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path target = path;
    // Follow a chain of links (bounded, a loop simply stops).
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, ec); ++hops) {
        auto next = std::filesystem::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

std::string temp_name_for(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
    return (target.parent_path() / name).string();
}

}  // namespace

void write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path target = resolve_target(path);
    const std::string target_text = target.string();

    // Keep the permissions of an existing file; a new one gets the usual
    // 0666 less the umask, as any newly created file would.
    struct stat old_stat {};
    const bool had_old = ::stat(target_text.c_str(), &old_stat) == 0;

    std::string temp;
    int raw_fd = -1;
    for (unsigned attempt = 0; attempt < 100 && raw_fd < 0; ++attempt) {
        temp = temp_name_for(target, attempt);
        raw_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw_fd < 0 && errno != EEXIST) fail(errno, target_text);
    }
    if (raw_fd < 0) fail(EEXIST, target_text);
    Fd fd(raw_fd);

    auto give_up = [&](int err) {
        ::unlink(temp.c_str());
        fail(err, target_text);
    };

    // Best effort: some file systems (FAT on a memory stick) keep no modes.
    if (had_old) (void)::fchmod(fd.get(), old_stat.st_mode & 07777);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd.get(), p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            give_up(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) give_up(errno);
    if (fd.close() != 0) give_up(errno);
    if (::rename(temp.c_str(), target_text.c_str()) != 0) give_up(errno);

    // Make the rename itself durable; the new file is in place either way.
    std::string folder = target.parent_path().string();
    if (folder.empty()) folder = ".";
    int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
}

}  // namespace tolvan
