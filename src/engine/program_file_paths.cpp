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

}  // namespace

bool has_control_character(std::string_view text) {
    std::size_t pos = 0;
    char32_t cp = 0;
    while (next_code_point(text, pos, cp))
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    return false;
}

std::vector<std::string> load_candidates(const std::string& name) {
    const fs::path path(name);
    if (path.has_filename() && path.filename().has_extension()) return {name};
    return {name + ".bas", name + ".txt"};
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
