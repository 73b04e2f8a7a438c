/*
 * Makes a typed name into a path by trimming it, adding ".bas" where needed, turning backslashes
 * into slashes and joining the folder. The extension test accepts both separators, so it can run
 * before the conversion.
 */
#include "dialogs/logic/save_name.h"

#include <algorithm>

#include "language/unicode_text.h"

namespace tolvan {

bool save_name_has_extension(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    std::string_view last = separator == std::string_view::npos ? name : name.substr(separator + 1);
    const std::size_t first = last.find_first_not_of('.');
    // An empty or all-dots component counts as having no extension.
    if (first == std::string_view::npos) return false;
    // The leading dots are skipped, so ".bas" is searched as "bas" and becomes ".bas.bas".
    return last.substr(first).find('.') != std::string_view::npos;
}

std::string save_name_with_extension(std::string_view name) {
    std::string result(name);
    if (!save_name_has_extension(name)) result += ".bas";
    return result;
}

std::optional<std::filesystem::path> save_path_for(const std::filesystem::path& folder, std::string_view typed) {
    const std::string_view name = strip_space(typed);
    if (name.empty()) return std::nullopt;
    std::string with_extension = save_name_with_extension(name);
    // Names typed the Windows way ("sub\prog") reach the same sub-folder.
    std::replace(with_extension.begin(), with_extension.end(), '\\', '/');
    // The join discards `folder` for an absolute name; "\prog" counts as one only after its
    // conversion to "/prog".
    return folder / std::filesystem::path(with_extension);
}

}  // namespace tolvan
