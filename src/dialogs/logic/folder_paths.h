#pragma once
// The folder picker's paths: absolute, normalised without looking at the
// file system (dot and dot-dot resolved, links left alone, no trailing
// "/" except on the root itself). Paths are bytes, as Linux names are.
#include <string>
#include <string_view>

namespace tolvan {

// `path` made absolute against `base` (itself absolute) and normalised.
std::string normalize_folder_path(std::string_view path, std::string_view base);

// The folder holding `path` (normalised); "" for the root, whose parent is
// the drive level.
std::string parent_folder(std::string_view path);

// The last component of `path` (normalised); the root is spoken whole.
std::string last_component(std::string_view path);

// `name` inside `folder` (normalised).
std::string join_folder(std::string_view folder, std::string_view name);

// A typed "~" or "~/..." starts at `home`; any other text is returned as
// it is.
std::string expand_home(std::string_view typed, std::string_view home);

}  // namespace tolvan
