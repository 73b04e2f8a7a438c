#include "window/logic/text_search.h"

#include <unicode/uchar.h>

namespace tolvan {

// One wchar_t per code point, as the editor hands its text over here.
static_assert(sizeof(wchar_t) == 4);

std::wstring lower_each_code_point(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        if (c < 0x80) {
            if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        } else {
            c = static_cast<wchar_t>(u_tolower(static_cast<UChar32>(c)));
        }
    }
    return out;
}

std::optional<std::size_t> find_occurrence(std::wstring_view text, std::wstring_view needle, std::size_t caret,
                                           FindDirection direction, bool from_current) {
    if (needle.empty() || needle.size() > text.size()) return std::nullopt;
    const auto found = [](std::size_t at) { return at == std::wstring_view::npos ? std::nullopt : std::optional(at); };
    if (direction == FindDirection::forward) {
        const std::size_t start = from_current ? caret : caret + 1;
        if (const auto at = found(start <= text.size() ? text.find(needle, start) : std::wstring_view::npos)) return at;
        // Wrapping from the top only makes sense when the top was skipped.
        return start > 0 ? found(text.find(needle)) : std::nullopt;
    }
    // An occurrence that ends at or before the caret starts at or before caret - size.
    if (caret >= needle.size()) {
        const std::size_t last_start = std::min(caret, text.size()) - needle.size();
        if (const auto at = found(text.rfind(needle, last_start))) return at;
    }
    return found(text.rfind(needle));
}

}  // namespace tolvan
