/*
 * Resolves and splits slash-separated folder paths as plain text, without any file-system call.
 * Typed text has to go through expand_home before normalize_folder_path, which takes "~" for an
 * ordinary name under the base. The other functions only search for slashes and rely on the
 * normalised form it returns.
 */
#include "dialogs/logic/folder_paths.h"

#include <vector>

namespace tolvan {

std::string normalize_folder_path(std::string_view path, std::string_view base) {
    std::string whole;
    if (path.empty() || path.front() != '/') {
        whole.assign(base);
        whole += '/';
    }
    whole += path;
    std::vector<std::string_view> parts;
    // The views in `parts` point into `whole`, so it must not change from here on.
    const std::string_view text(whole);
    std::size_t pos = 0;
    // The `<=` allows one last pass at the end of the text: "/a/" yields "", "a" and "", and the
    // empty parts are dropped. For "../c" against "/a/b" the text is "/a/b/../c" and the result
    // "/a/c".
    while (pos <= text.size()) {
        std::size_t end = text.find('/', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();  // the root is its own parent
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

std::string parent_folder(std::string_view path) {
    if (path == "/" || path.empty()) return {};
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // A slash at 0 is the root itself, so "/a" gives "/" and not an empty text.
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string last_component(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (path == "/" || slash == std::string_view::npos) return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string join_folder(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string expand_home(std::string_view typed, std::string_view home) {
    if (typed == "~") return std::string(home);
    // The slash stays with the rest: "~/x" with home "/home/u" gives "/home/u/x", while "~x" is
    // left alone.
    if (typed.size() >= 2 && typed[0] == '~' && typed[1] == '/') return std::string(home) + std::string(typed.substr(1));
    return std::string(typed);
}

}  // namespace tolvan
