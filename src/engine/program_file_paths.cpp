#include "engine/program_file_paths.h"

#include <iterator>
#include <optional>

#include "language/unicode_text.h"

namespace fs = std::filesystem;

namespace tolvan {
namespace {

// `real` is `root` itself or below it (both canonical).
bool within(const fs::path& root, const fs::path& real) {
    const fs::path rel = real.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

bool below(const fs::path& root, const fs::path& real) { return within(root, real) && real != root; }

// The end of a chain of links starting at `path`; none for a loop or a link
// that cannot be read.
std::optional<fs::path> end_of_links(fs::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40; ++hops) {
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// The real path of a file that may not exist yet: its real folder and its
// name. None when the folder does not exist.
std::optional<fs::path> real_file_path(const fs::path& path) {
    std::error_code ec;
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") {
        fs::path real = fs::canonical(path, ec);
        return ec ? std::nullopt : std::optional<fs::path>(real);
    }
    const fs::path parent = fs::canonical(path.has_parent_path() ? path.parent_path() : fs::path("."), ec);
    if (ec) return std::nullopt;
    return parent / name;
}

// `name` below `folder` with each component that does not exist replaced by
// the single entry of its folder that equals it without regard to case;
// none when such a component has no match or more than one.
std::optional<fs::path> match_letter_case(const fs::path& folder, const fs::path& name) {
    fs::path matched = name.root_path();
    fs::path here = name.is_absolute() ? name.root_path() : folder;
    std::error_code ec;
    for (const fs::path& part : name.relative_path()) {
        const std::string text = part.string();
        if (text.empty() || text == "." || text == ".." ||
            fs::symlink_status(here / part, ec).type() != fs::file_type::not_found) {
            matched /= part;
            here /= part;
            continue;
        }
        if (!is_valid_utf8(text)) return std::nullopt;
        const std::string wanted = to_lower(text);
        std::optional<fs::path> single;
        fs::directory_iterator it(here, ec);
        if (ec) return std::nullopt;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) return std::nullopt;
            const std::string entry = it->path().filename().string();
            if (!is_valid_utf8(entry) || to_lower(entry) != wanted) continue;
            if (single) return std::nullopt;  // two entries differ only in case: neither is meant
            single = it->path().filename();
        }
        if (!single) return std::nullopt;
        matched /= *single;
        here /= *single;
    }
    return matched;
}

}  // namespace

bool has_control_character(std::string_view text) {
    std::size_t pos = 0;
    char32_t cp = 0;
    while (next_code_point(text, pos, cp))
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    return false;
}

std::string with_slashes(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

std::vector<std::string> load_candidates(const std::string& name) {
    const fs::path path(name);
    if (path.has_filename() && path.filename().has_extension()) return {name};
    return {name + ".bas", name + ".txt"};
}

std::optional<fs::path> find_load_name(const fs::path& folder, const std::string& name) {
    const std::vector<std::string> candidates = load_candidates(with_slashes(name));
    std::error_code ec;
    for (const std::string& candidate : candidates)
        if (fs::is_regular_file(folder / candidate, ec)) return fs::path(candidate);
    for (const std::string& candidate : candidates) {
        const std::optional<fs::path> matched = match_letter_case(folder, candidate);
        if (matched && fs::is_regular_file(folder / *matched, ec)) return matched;
    }
    return std::nullopt;
}

std::string file_extension(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    const std::size_t first_other = file_name.find_first_not_of('.');
    if (dot == std::string_view::npos || first_other == std::string_view::npos || dot < first_other) return {};
    return std::string(file_name.substr(dot));
}

bool is_program_text_file_name(std::string_view file_name) {
    const std::string ext = file_extension(file_name);
    if (ext.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ".txt"[i]) return false;
    }
    return true;
}

std::string with_crlf_line_ends(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes.push_back('\r');
        bytes.push_back(c);
    }
    return bytes;
}

PlaceInFolder place_in_folder(const fs::path& folder, const fs::path& name, bool create_folders) {
    using Reach = PlaceInFolder::Reach;
    std::error_code ec;
    if (create_folders && !fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return {Reach::cannot_create, folder, ec};
    }
    const fs::path root = fs::canonical(folder, ec);
    if (ec) {
        if (create_folders) return {Reach::cannot_create, folder, ec};
        return {Reach::inside, folder / name, {}};  // no folder: nothing to read
    }
    const fs::path last = name.filename();
    if (name.has_root_path() || last.empty() || last == "." || last == "..") return {Reach::outside, name, {}};

    // Step through the folders as the system will, each resolved at once: a
    // link on the way is judged by where it really leads, and ".." after it
    // goes up from there.
    fs::path here = root;
    for (auto it = name.begin(); std::next(it) != name.end(); ++it) {
        if (it->empty() || *it == ".") continue;
        if (*it == "..") {
            if (here == root) return {Reach::outside, name, {}};
            here = here.parent_path();
            continue;
        }
        const fs::path step = here / *it;
        const fs::file_status status = fs::symlink_status(step, ec);
        if (status.type() == fs::file_type::not_found) {
            if (!create_folders) return {Reach::inside, folder / name, {}};  // nothing below to read
            fs::create_directory(step, ec);
            if (ec) return {Reach::cannot_create, step, ec};
            here = step;
        } else if (fs::is_symlink(status)) {
            const fs::path real = fs::canonical(step, ec);
            if (ec || !within(root, real)) return {Reach::outside, step, {}};
            here = real;
        } else {
            here = step;
        }
    }

    const fs::path place = here / last;
    if (!fs::is_symlink(fs::symlink_status(place, ec))) return {Reach::inside, place, {}};
    // A link where the file goes: its end, existing or not, must be inside,
    // or writing through it would create or replace a file elsewhere.
    const std::optional<fs::path> end = end_of_links(place);
    const std::optional<fs::path> real = end ? real_file_path(*end) : std::nullopt;
    if (!real || !below(root, *real)) return {Reach::outside, place, {}};
    return {Reach::inside, *real, {}};
}

}  // namespace tolvan
