#pragma once
// The About box's words: what the box shows and what is spoken before it.
#include <string>
#include <string_view>

namespace tolvan {

// The project's copyright line, the same in every language; the box shows
// it without a final full stop.
inline constexpr std::string_view ABOUT_COPYRIGHT_LINE = "Copyright 2026 Tolvan BASIC project";

struct AboutTexts {
    std::string box;     // five lines: name, empty, version, copyright, supporter
    std::string spoken;  // "About: name. Version 2.0. Copyright ... . Made for ... . Press Enter."
};

// In the interface language now in effect.
AboutTexts about_texts(const std::string& app_name, std::string_view version);

}  // namespace tolvan
