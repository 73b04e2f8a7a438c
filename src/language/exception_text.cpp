#include "language/exception_text.h"

#include <cerrno>
#include <new>
#include <stdexcept>

#include "language/lang.h"

namespace tolvan {

bool is_out_of_memory(const std::exception& error) {
    // A container asked for more than it can ever hold fails with
    // length_error before it tries to allocate.
    return dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error);
}

std::string system_error_text(const std::error_code& code) {
    // The C library's texts follow the process locale, which stays "C".
    if (code.category() == std::generic_category() || code.category() == std::system_category()) {
        switch (code.value()) {
            case ENOENT: return _("No such file or directory");
            case EACCES: return _("Permission denied");
            case EROFS: return _("Read-only file system");
            case ENOSPC: return _("No space left on device");
            case ENOTDIR: return _("Not a directory");
            case ENAMETOOLONG: return _("File name too long");
            default: break;
        }
    }
    return code.message();
}

std::string exception_text(const std::exception& error) {
    if (is_out_of_memory(error)) return _("Out of memory.");
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    if (!system) return error.what();
    // what() is "<what_arg>: <description>": the description is swapped.
    const std::string text = error.what();
    const std::string native = system->code().message();
    const std::size_t at = native.empty() ? std::string::npos : text.rfind(native);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + system_error_text(system->code()) + text.substr(at + native.size());
}

std::string exception_text(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return exception_text(e);
    } catch (...) {
    }
    return _("Unknown error.");
}

}  // namespace tolvan
