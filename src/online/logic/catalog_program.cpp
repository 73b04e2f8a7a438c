/*
 * Makes the choices around a program's download that need no window. The ending of the final
 * address becomes a suffix; a temporary file made with that suffix keeps it in its name, where
 * catalog_loader_for finds it again, so the address decides the loader. The announcements depend
 * on the error count, the suppress setting and, for the guessing loader, on whether there were
 * lines.
 */
#include "online/logic/catalog_program.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"
#include "window/logic/service_host.h"

namespace tolvan {

namespace {

bool ends_with(std::string_view text, std::string_view end) {
    // The size test must come first: for a text shorter than `end` the subtraction would wrap
    // around and substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Changes A to Z only, whatever the locale, and leaves the bytes of multi-byte UTF-8 characters as
// they are.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

HttpOptions catalog_program_options() {
    HttpOptions options;
    options.connect_timeout_ms = 20000;
    options.idle_timeout_s = 20;
    options.max_body = 16u * 1024 * 1024;
    options.https_only = true;
    return options;
}

std::string catalog_program_address(std::string_view file_url, std::string_view service_host) {
    return resolve_catalog_address(file_url, base_url_prefix(service_host));
}

std::string catalog_program_suffix(std::string_view final_url) {
    const std::string lower = ascii_lower(final_url);
    if (ends_with(lower, ".bas")) return ".bas";
    if (ends_with(lower, ".txt")) return ".txt";
    return ".bin";
}

std::string catalog_ping_data(std::string_view file_url, std::string_view final_url) {
    const std::string_view trimmed = strip_space(file_url);
    if (!trimmed.empty()) return std::string(trimmed);
    // For "a/b/game.bas" the last slash is at 3 and the result is "game.bas"; an address ending in
    // "/" gives the empty text.
    const std::size_t slash = final_url.rfind('/');
    return std::string(slash == std::string_view::npos ? final_url : final_url.substr(slash + 1));
}

CatalogTempFile make_catalog_temp_file(const std::string& suffix) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    // The error_code overload reports a missing temporary folder without throwing, and /tmp is
    // tried instead.
    if (ec) folder = "/tmp";
    std::string name = (folder / "tolvan_db_XXXXXX").string() + suffix;
    // mkstemps overwrites the six X in place, so it needs a writable buffer ending in a null. The
    // suffix length tells it how many characters after the X to leave alone, 4 for ".bas".
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // mkstemps opens with O_EXCL and mode 0600.
    const int fd = ::mkstemps(buffer.data(), static_cast<int>(suffix.size()));
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "mkstemps");
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // The path comes from `buffer`, not `name`, since only `buffer` holds the unique characters
    // filled in.
    return CatalogTempFile{std::filesystem::path(buffer.data()), fd};
}

CatalogLoader catalog_loader_for(const std::filesystem::path& tmp_path) {
    const std::string lower = ascii_lower(tmp_path.string());
    if (ends_with(lower, ".bas")) return CatalogLoader::bas;
    if (ends_with(lower, ".txt")) return CatalogLoader::txt;
    return CatalogLoader::guess;
}

CatalogAnnouncement bas_announcement(std::size_t error_count, bool suppress_errors) {
    if (error_count > 0 && !suppress_errors) {
        return {format_message(_("Program loaded from catalog with %s error(s):"),
                               std::vector<MessageArg>{static_cast<std::int64_t>(error_count)}),
                true};
    }
    // With errors suppressed this wording is used even for a count of 0, so "successfully" is said
    // only when errors would have been reported.
    if (suppress_errors) return {_("Program loaded from catalog."), false};
    return {_("Program loaded from catalog successfully."), false};
}

CatalogAnnouncement guess_announcement(bool has_lines, std::size_t error_count, bool suppress_errors) {
    // Tested before the errors: a program taken as text is announced without its error count.
    if (!has_lines) return {_("Program loaded as text."), false};
    if (error_count > 0 && !suppress_errors) {
        return {format_message(_("Program loaded with errors: %s"),
                               std::vector<MessageArg>{static_cast<std::int64_t>(error_count)}),
                false};
    }
    return {_("Program loaded."), false};
}

std::string txt_announcement() { return _("Text program loaded from catalog into the editor."); }

}  // namespace tolvan
