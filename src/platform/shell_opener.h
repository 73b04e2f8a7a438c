#pragma once
// Opens a document with the program the desktop associates with it (the
// web browser for a page), without waiting for that program.
#include <filesystem>

namespace tolvan {

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // False when no program could be started for it.
    virtual bool open_document(const std::filesystem::path& path) = 0;
};

}  // namespace tolvan
