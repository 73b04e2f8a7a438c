#pragma once
// The user's own folders: where the program keeps its settings and memory
// file, and where the user keeps documents. Freedesktop folder rules.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvan {

// The user's folders cannot be found or made; the message is translated.
class UserDirsError : public std::runtime_error {
public:
    explicit UserDirsError(const std::string& message) : std::runtime_error(message) {}
};

// $HOME when it is an absolute path, else the password database's home
// folder. Throws UserDirsError when neither is known.
std::filesystem::path home_dir();

// ${XDG_CONFIG_HOME:-$HOME/.config}/Fendor/TolvanBasicInterpreter, created
// with its missing parents. XDG_CONFIG_HOME counts only when absolute; HOME
// comes from the environment, else from the password database. Throws
// UserDirsError when the home folder is unknown or the folder cannot be made.
std::filesystem::path base_config_dir();

// XDG_DOCUMENTS_DIR of user-dirs.dirs in the configuration folder, else the
// home folder. The folder is not checked or created. Throws UserDirsError
// when the home folder is unknown.
std::filesystem::path documents_dir();

// The XDG_DOCUMENTS_DIR entry of a user-dirs.dirs text, resolved against
// `home`; empty when the text has no valid entry.
std::filesystem::path documents_dir_from_user_dirs(std::string_view text, const std::filesystem::path& home);

}  // namespace tolvan
