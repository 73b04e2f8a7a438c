/*
 * Works out the home, configuration and documents folders from the environment, the password
 * database and the text of user-dirs.dirs. The configuration and documents lookups share one
 * helper, which takes an absolute XDG_CONFIG_HOME or falls back to .config under the home folder.
 * The documents lookup reads the file whole and passes it to a line-by-line parser that needs only
 * text and a home path. Nothing is cached, so each call reads the environment again. A missing
 * documents entry falls back to the home folder, while an unknown home folder ends in
 * UserDirsError.
 */
#include "platform/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

namespace fs = std::filesystem;

namespace {

// An environment value that is set, non-empty and an absolute path.
std::optional<fs::path> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails this test too, since its first character is the terminator.
    if (value == nullptr || *value != '/') return std::nullopt;
    return fs::path(value);
}

fs::path config_home() {
    // The home folder is looked up only when this gives nothing, so an unknown home is no error
    // here while XDG_CONFIG_HOME is absolute.
    if (auto config = absolute_env("XDG_CONFIG_HOME")) return *config;
    return home_dir() / ".config";
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void skip_blanks(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
}

// One line `XDG_DOCUMENTS_DIR="$HOME/..."` or `XDG_DOCUMENTS_DIR="/..."`,
// double-quoted as the shell reads it; anything else is no entry.
std::optional<fs::path> documents_entry(std::string_view line, const fs::path& home) {
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR";
    std::size_t pos = 0;
    skip_blanks(line, pos);
    // A commented-out line fails here at its "#"; a longer name such as XDG_DOCUMENTS_DIRS passes
    // here but fails at the "=" test below.
    if (line.substr(pos, key.size()) != key) return std::nullopt;
    pos += key.size();
    skip_blanks(line, pos);
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    ++pos;
    skip_blanks(line, pos);
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    ++pos;
    std::string value;
    bool closed = false;
    for (; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            closed = true;
            break;
        }
        // Inside double quotes the shell drops a backslash only before these.
        if (c == '\\' && pos + 1 < line.size() && std::string_view("$`\"\\").find(line[pos + 1]) != std::string_view::npos)
            c = line[++pos];
        value += c;
    }
    if (!closed) return std::nullopt;
    constexpr std::string_view home_prefix = "$HOME";
    fs::path result;
    if (value.compare(0, home_prefix.size(), home_prefix) == 0) {
        // The slashes after $HOME must go, because joining a path with an absolute one discards
        // the left side: "$HOME//Docs" leaves "Docs", which then lands under home.
        std::string_view rest = std::string_view(value).substr(home_prefix.size());
        if (!rest.empty() && rest.front() != '/') return std::nullopt;  // $HOMEX is no home
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        result = rest.empty() ? home : home / rest;
    } else if (!value.empty() && value.front() == '/') {
        result = value;
    } else {
        return std::nullopt;
    }
    // Trailing slashes are cut so that "/data/docs/" and "/data/docs" give the same path; the
    // length test keeps a lone "/" whole.
    std::string text = result.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return fs::path(text);
}

}  // namespace

fs::path home_dir() {
    if (auto home = absolute_env("HOME")) return *home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the buffer was too small for the entry, so it doubles and the call repeats;
    // from 16384 bytes the last try is made with 1048576.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') return fs::path(found->pw_dir);
    throw UserDirsError(_("The home folder is not known (HOME is not set), so the data folder cannot be found."));
}

fs::path documents_dir_from_user_dirs(std::string_view text, const fs::path& home) {
    fs::path found;
    std::size_t start = 0;
    // The "<=" lets a last line without a newline, or an empty text, pass through once; start then
    // becomes size + 1 and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The shell sources the file, so a later entry wins.
        if (auto entry = documents_entry(line, home)) found = *entry;
        start = end + 1;
    }
    return found;
}

fs::path base_config_dir() {
    fs::path dir = config_home() / "Fendor" / "TolvanBasicInterpreter";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Catches a path that exists but is no folder when the creation itself reported no error; the
    // last !ec keeps an error from is_directory from being overwritten.
    if (!ec && !fs::is_directory(dir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        throw UserDirsError(format_message(_("The data folder %(folder)s cannot be created: %(reason)s"),
                                           NamedArgs{{"folder", dir.string()}, {"reason", system_error_text(ec)}}));
    return dir;
}

fs::path documents_dir() {
    fs::path home = home_dir();
    std::ifstream file(config_home() / "user-dirs.dirs", std::ios::binary);
    if (file) {
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        fs::path documents = documents_dir_from_user_dirs(text, home);
        if (!documents.empty()) return documents;
    }
    return home;
}

}  // namespace tolvan
