#include "language/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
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

// The start of a file name kept in its temporary's name, so that a leftover
// still shows whose it was; cut before a UTF-8 continuation byte.
std::string temp_name_stem(const std::string& file_name) {
    if (file_name.size() <= TEMPORARY_STEM_BYTES) return file_name;
    std::size_t end = TEMPORARY_STEM_BYTES;
    while (end > 0 && (static_cast<unsigned char>(file_name[end]) & 0xC0) == 0x80) --end;
    return file_name.substr(0, end);
}

// The temporary's name carries the writer's pid, so a later process can
// tell a file whose writer was killed from one still being written. Only a
// short stem of the target's name goes into it: a name the file system
// takes for the target must also do for its temporary.
std::string temp_name_for(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + temp_name_stem(target.filename().string()) + ".tmp" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
    return (target.parent_path() / name).string();
}

// Removes the digits at the end of `s` and returns them.
std::string_view take_trailing_digits(std::string_view& s) {
    std::size_t start = s.size();
    while (start > 0 && s[start - 1] >= '0' && s[start - 1] <= '9') --start;
    std::string_view digits = s.substr(start);
    s.remove_suffix(digits.size());
    return digits;
}

bool take_suffix(std::string_view& s, std::string_view suffix) {
    if (s.size() < suffix.size() || s.substr(s.size() - suffix.size()) != suffix) return false;
    s.remove_suffix(suffix.size());
    return true;
}

bool process_is_running(int pid) {
    if (pid == ::getpid()) return true;
    // EPERM means it runs under another user; only ESRCH says it is gone.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

int temporary_file_owner(std::string_view name) {
    if (take_trailing_digits(name).empty() || !take_suffix(name, "-")) return 0;
    if (take_trailing_digits(name).empty() || !take_suffix(name, "-")) return 0;
    const std::string_view pid_text = take_trailing_digits(name);
    if (pid_text.empty() || pid_text[0] == '0' || !take_suffix(name, ".tmp")) return 0;
    if (name.size() < 2 || name[0] != '.') return 0;
    int pid = 0;
    const auto [end, ec] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    if (ec != std::errc() || end != pid_text.data() + pid_text.size()) return 0;
    return pid;
}

std::size_t remove_stale_temporaries(const std::filesystem::path& folder) {
    const std::string folder_text = folder.empty() ? std::string(".") : folder.string();
    DIR* dir = ::opendir(folder_text.c_str());
    if (!dir) return 0;
    // Every check and the removal go through the open folder, so a folder
    // renamed or replaced meanwhile is not mixed up with this one.
    const int dir_fd = ::dirfd(dir);
    const uid_t me = ::geteuid();
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const int pid = temporary_file_owner(entry->d_name);
        if (pid <= 0 || process_is_running(pid)) continue;
        struct stat st {};
        if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != me) continue;
        if (::unlinkat(dir_fd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

void write_file_atomically(const std::filesystem::path& path, std::string_view bytes, LinkAtTarget link) {
    const std::filesystem::path target = link == LinkAtTarget::follow ? resolve_target(path) : path;
    const std::string target_text = target.string();
    remove_stale_temporaries(target.parent_path());

    // Keep the permissions of an existing file; a new one gets the usual
    // 0666 less the umask, as any newly created file would.
    struct stat old_stat {};
    const bool had_old = (link == LinkAtTarget::follow ? ::stat(target_text.c_str(), &old_stat)
                                                       : ::lstat(target_text.c_str(), &old_stat)) == 0 &&
                         !S_ISLNK(old_stat.st_mode);
    // The rename would replace a file its owner made read-only as readily
    // as any other: a file this user may not write is refused, as writing
    // it in place would be. Root may write it, and does.
    if (had_old && S_ISREG(old_stat.st_mode) &&
        ::faccessat(AT_FDCWD, target_text.c_str(), W_OK,
                    AT_EACCESS | (link == LinkAtTarget::follow ? 0 : AT_SYMLINK_NOFOLLOW)) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        fail(errno, target_text);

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
