#pragma once
// Language tags of voices as Windows language ids, so that a voice's
// "Language" attribute reads like that of any other voice token.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// "cs" -> 0x405, "en-gb" -> 0x809, "es" -> 0x40A; a tag without its own entry
// falls back to its first subtag; nullopt for an unknown language.
std::optional<unsigned> windows_language_id(std::string_view tag);

// The ids of the tags as upper-case hexadecimal separated by ";", each once,
// unknown tags left out ("405;409").
std::string windows_language_attribute(const std::vector<std::string>& tags);

}  // namespace tolvan
