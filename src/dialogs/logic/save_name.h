#pragma once
// The file name typed into the save dialog, made into the path to write.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// True when the last component of `name` ("/" and "\" both end a folder
// component) still holds a full stop once its leading full stops are
// removed: "prog.txt" and "prog." have one, ".bas" and "a.b\prog" have none.
bool save_name_has_extension(std::string_view name);

// `name` with ".bas" appended when it has no extension; any extension stays
// as typed, in its own letter case.
std::string save_name_with_extension(std::string_view name);

// The path that the typed text names: blanks around it dropped, ".bas"
// added where it has no extension, a backslash taken as the folder
// separator, joined under `folder` unless it begins with a separator (an
// absolute name stands alone). None when nothing but blanks was typed.
std::optional<std::filesystem::path> save_path_for(const std::filesystem::path& folder, std::string_view typed);

}  // namespace tolvan
