#pragma once
// The pronunciation map of the interface language: the spoken name of each
// character the system announces on its own.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// A language file (pronunciation map, Braille table) this large is no file
// of ours: it is unusable. Keeps a hostile file from holding the start (the
// reader's objects look names up one by one).
inline constexpr std::size_t MAX_LANGUAGE_FILE_BYTES = 256 * 1024;

// Character (as a rule one code point, UTF-8) to the text spoken in its place.
using PronunciationMap = std::map<std::string, std::string>;
using PronunciationMapPtr = std::shared_ptr<const PronunciationMap>;

struct PronunciationLoad {
    // Empty when the file could not be used.
    PronunciationMap map;
    // The translated warning for the user when the file could not be used.
    std::optional<std::string> warning;
};

// Reads one pronunciation file: a JSON object in UTF-8 (a leading byte-order
// mark is allowed). Entries whose value is not a text are skipped; the rest
// of the map is kept. Never throws.
PronunciationLoad load_pronunciation_map(const std::filesystem::path& path);

// The file of language `lang` in the program folder, or the Czech one when
// that language has none (silently).
PronunciationLoad load_pronunciation_map_for_language(std::string_view lang);

}  // namespace tolvan
