/*
 * Fetches an installer into a private folder and starts it once the verifier has let it pass. The
 * folder is opened first, and the part file is created, renamed and removed relative to that
 * descriptor, so these steps stay in one directory even if its path is changed meanwhile. The data
 * goes to a randomly named part file that is flushed and closed before it takes the final name.
 * Failures come back as text: errno values are worded here, while the request, the verifier and
 * the launcher supply their own.
 */
#include "online/logic/installer_download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>
#include <vector>

#include "language/lang.h"
#include "language/message_format.h"
#include "platform/user_dirs.h"

namespace tolvan {

namespace {

constexpr std::size_t kInstallerLimit = 256u * 1024 * 1024;

std::string errno_text(int error) { return std::generic_category().message(error); }

std::string save_failure(int error) {
    return format_message(_("The installer could not be saved: %s"), std::vector<MessageArg>{errno_text(error)});
}

// Owns one descriptor. close() gives it up before the system call, so the destructor cannot close
// a number that may by then belong to another file.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; false (errno set) when the close failed.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// The folder opened, made if missing; -1 with errno when it is not ours,
// is a link or cannot be made.
int open_private_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error is dropped: if a parent is still missing, mkdir fails below and its errno is the
    // one reported.
    std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // Asked of the open descriptor and not of the path, so the answer is about the very folder
    // used afterwards.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    // mkdir leaves an existing folder's mode alone; 0755 & 077 is 055, so such a folder is
    // narrowed to 0700.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        // Saved because close may overwrite errno, which the caller reads.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// A new file in the folder under a name nobody else can have chosen.
int create_part_file(int folder, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = std::string(".") + INSTALLER_FILE_NAME + "." + std::to_string(random()) + ".part";
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; success and other errors end the loop.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::filesystem::path default_update_folder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path base;
    // An empty or relative value is passed over in favour of the home folder.
    if (cache && *cache && std::filesystem::path(cache).is_absolute()) {
        base = cache;
    } else {
        base = home_dir() / ".cache";
    }
    return base / "Fendor" / "TolvanBasicInterpreter" / "updates";
}

HttpOptions installer_download_options() {
    HttpOptions options;
    options.connect_timeout_ms = 60000;
    options.idle_timeout_s = 60;
    options.max_body = kInstallerLimit;
    options.https_only = true;
    return options;
}

InstallerDownload download_installer(const HttpClient& client, const std::string& url,
                                     const std::filesystem::path& folder) {
    InstallerDownload download;
    Fd dir(open_private_folder(folder));
    if (dir.get() < 0) {
        download.failure = save_failure(errno);
        return download;
    }
    std::string part;
    Fd file(create_part_file(dir.get(), part));
    if (file.get() < 0) {
        download.failure = save_failure(errno);
        return download;
    }
    const HttpResult result = client.get_to_file(url, file.get(), installer_download_options());
    int error = 0;
    if (result.ok()) {
        // Flushed before the rename, so that the final name does not stand for data still on its
        // way to the disk.
        if (::fsync(file.get()) != 0) error = errno;
        // A failed flush still closes the file, but its error, being the first, is the one
        // reported.
        if (!file.close() && error == 0) error = errno;
        if (error == 0 && ::renameat(dir.get(), part.c_str(), dir.get(), INSTALLER_FILE_NAME) != 0) error = errno;
    }
    if (!result.ok() || error != 0) {
        // Nothing half-written stays, and an older installer is left as it was.
        ::unlinkat(dir.get(), part.c_str(), 0);
        download.failure = result.ok() ? save_failure(error) : result.description();
        return download;
    }
    download.file = folder / INSTALLER_FILE_NAME;
    return download;
}

std::optional<std::string> download_and_start_installer(const HttpClient& client, const std::string& url,
                                                        const std::filesystem::path& folder,
                                                        CodeSignatureVerifier& verifier,
                                                        InstallerLauncher& launcher) {
    const InstallerDownload download = download_installer(client, url, folder);
    if (!download.ok()) return download.failure;
    if (auto refused = verifier.verify(download.file)) return refused;
    return launcher.launch(download.file, INSTALLER_ARGUMENTS);
}

}  // namespace tolvan
