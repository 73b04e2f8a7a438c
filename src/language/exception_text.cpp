/*
 * Turns an exception into a message in the interface language, replacing the library's English
 * wherever the error carries a system code. exception_text tries the kinds from special to
 * general: failed allocation, filesystem error, other system error, then plain what(). Both system
 * kinds get their reason from system_error_text, which looks the number up with errno_text and
 * falls back to a numbered text.
 */
#include "language/exception_text.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <vector>

#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

bool is_out_of_memory(const std::exception& error) {
    // A container asked for more than it can ever hold fails with
    // length_error before it tries to allocate.
    return dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error);
}

std::optional<std::string> errno_text(int error) {
    // The ids are the C library's English texts; the C library itself is
    // never asked, its texts follow the process locale, which stays "C".
    switch (error) {
        // Some errno names share a value on Linux, such as EWOULDBLOCK with EAGAIN and ENOTSUP
        // with EOPNOTSUPP. A second case for such an alias would not compile.
        case ENOENT: return _("No such file or directory");
        case EACCES: return _("Permission denied");
        case EROFS: return _("Read-only file system");
        case ENOSPC: return _("No space left on device");
        case ENOTDIR: return _("Not a directory");
        case ENAMETOOLONG: return _("File name too long");
        case EISDIR: return _("Is a directory");
        case EPERM: return _("Operation not permitted");
        case EDQUOT: return _("Disk quota exceeded");
        case ELOOP: return _("Too many levels of symbolic links");
        case EEXIST: return _("File exists");
        case EMFILE: return _("Too many open files");
        case ENFILE: return _("Too many open files in system");
        case EIO: return _("Input/output error");
        case EBUSY: return _("Device or resource busy");
        case ETXTBSY: return _("Text file busy");
        case EXDEV: return _("Invalid cross-device link");
        case EFBIG: return _("File too large");
        case EINVAL: return _("Invalid argument");
        case ENOMEM: return _("Cannot allocate memory");
        case EAGAIN: return _("Resource temporarily unavailable");
        case EINTR: return _("Interrupted system call");
        case ENXIO: return _("No such device or address");
        case ENODEV: return _("No such device");
        case ESTALE: return _("Stale file handle");
        case ENOTEMPTY: return _("Directory not empty");
        case EBADF: return _("Bad file descriptor");
        case EOVERFLOW: return _("Value too large for defined data type");
        case EMLINK: return _("Too many links");
        case EOPNOTSUPP: return _("Operation not supported");
        case ETIMEDOUT: return _("Connection timed out");
        case ECONNREFUSED: return _("Connection refused");
        case ECONNRESET: return _("Connection reset by peer");
        case ENETUNREACH: return _("Network is unreachable");
        case EHOSTUNREACH: return _("No route to host");
        case EPIPE: return _("Broken pipe");
        case ENOSYS: return _("Function not implemented");
        case ESRCH: return _("No such process");
        case ENOLCK: return _("No locks available");
        case ECANCELED: return _("Operation canceled");
        case EILSEQ: return _("Invalid or incomplete multibyte or wide character");
        case ENOTCONN: return _("Transport endpoint is not connected");
        case EDEADLK: return _("Resource deadlock avoided");
        case ESPIPE: return _("Illegal seek");
        case ENOBUFS: return _("No buffer space available");
        default: return std::nullopt;
    }
}

std::string system_error_text(const std::error_code& code) {
    // Only in these two categories is the value an errno number. The value 1 of
    // std::io_errc::stream, from the iostream category, would otherwise read as EPERM, "Operation
    // not permitted".
    if (code.category() == std::generic_category() || code.category() == std::system_category()) {
        if (auto text = errno_text(code.value())) return *text;
    }
    // Never the system's or a library's English: the number says the rest.
    return format_message(_("System error %d"), std::vector<MessageArg>{static_cast<std::int64_t>(code.value())});
}

std::string exception_text(const std::exception& error) {
    if (is_out_of_memory(error)) return _("Out of memory.");
    // filesystem_error derives from system_error, so it has to be tested before the general cast
    // below, which would match it too.
    if (const auto* fs_error = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        // Its what() is the library's English ("filesystem error: cannot
        // open: ..."): only the paths and the translated reason are kept.
        std::string paths = fs_error->path1().string();
        // The comma goes in only when a first path is there. A failed rename of a to b reads "a,
        // b: Permission denied", with the reason translated.
        if (!fs_error->path2().empty()) paths += (paths.empty() ? "" : ", ") + fs_error->path2().string();
        const std::string reason = system_error_text(fs_error->code());
        return paths.empty() ? reason : paths + ": " + reason;
    }
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    // Errors without a system code, the BasicError kinds among them, are shown with their own
    // message unchanged.
    if (!system) return error.what();
    // what() is "<what_arg>: <description>": the description is swapped.
    const std::string text = error.what();
    const std::string native = system->code().message();
    // An empty description would be "found" by rfind at the very end of the text, and the
    // translation would be glued on there.
    if (native.empty()) return text;
    // The last match is taken because the description stands at the end, while a path before it
    // may hold the same words. In "/a/b.bas: Permission denied" the match is at 10, so "/a/b.bas:
    // " stays and only the rest is swapped.
    const std::size_t at = text.rfind(native);
    // When the description is not in the text, there is nothing to swap and the translated reason
    // stands alone, without the what_arg.
    if (at == std::string::npos) return system_error_text(system->code());
    return text.substr(0, at) + system_error_text(system->code()) + text.substr(at + native.size());
}

std::string exception_text(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to learn the type behind the pointer. A null pointer throws
        // nothing and, like a thrown object that is no std::exception, ends at the "Unknown
        // error." below.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // The reference keeps the dynamic type, which the casts in the other overload depend on.
        return exception_text(e);
    } catch (...) {
    }
    return _("Unknown error.");
}

}  // namespace tolvan
