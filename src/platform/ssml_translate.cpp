/*
 * Rewrites loosely written speech markup as well-formed SSML in one pass and takes a pitch setting
 * out of it. translate_markup_to_ssml gathers raw text until markup begins, then decodes and
 * re-escapes it into `body`. parse_tag reads a tag, and a `<` it rejects stays as text. Breaks and
 * prosody are rebuilt from checked attributes, other elements lose their tags, and a stack of open
 * elements decides which end tags are written. Control characters are removed last, when no more
 * decoding can bring them in.
 */
#include "platform/ssml_translate.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "language/unicode_text.h"
#include "platform/markup_escape.h"
#include "platform/speech_controls.h"

namespace tolvan {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '-' || c == '_' || c == '.';
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Decodes the entities of `raw` (the five named ones and character
// references); anything else stays as written.
std::string decode_entities(std::string_view raw) {
    std::string out;
    std::size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != '&') {
            out += raw[i++];
            continue;
        }
        const auto semi = raw.find(';', i);
        // A real entity is short, so a distant semicolon means a bare ampersand. The longest plain
        // reference, `&#x10FFFF;`, has its semicolon 9 bytes on.
        if (semi == std::string_view::npos || semi - i > 12) {
            out += raw[i++];
            continue;
        }
        const std::string_view name = raw.substr(i + 1, semi - i - 1);
        bool done = true;
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            std::uint32_t cp = 0;
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const char* first = name.data() + (hex ? 2 : 1);
            const char* last = name.data() + name.size();
            const auto res = std::from_chars(first, last, cp, hex ? 16 : 10);
            // The whole number must parse, so `&#12a;` stays as written. Zero, surrogates and
            // values above U+10FFFF are refused because they have no valid use in the UTF-8
            // output.
            if (first != last && res.ec == std::errc() && res.ptr == last && cp != 0 && cp <= 0x10FFFF &&
                !(cp >= 0xD800 && cp <= 0xDFFF))
                append_utf8(out, cp);
            else
                done = false;
        } else {
            done = false;
        }
        if (done) {
            i = semi + 1;
        } else {
            // Only the ampersand is copied, so the scan can still find an entity right after it:
            // `&foo&amp;` becomes `&foo&`.
            out += raw[i++];
        }
    }
    return out;
}

// Attribute values that may pass: numbers, units, percentages and keywords.
bool safe_value(std::string_view v) {
    // The accepted characters include no quote, ampersand or angle bracket, which lets callers put
    // the value between quotes without escaping it.
    if (v.empty() || v.size() > 24) return false;
    return std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '+' || c == '-' || c == '%';
    });
}

struct Tag {
    std::string name;  // lower case
    std::vector<std::pair<std::string, std::string>> attributes;  // lower-case names, decoded values
    bool closing = false;
    bool self_closing = false;
};

// Parses the tag that starts at s[pos] == '<'. On success returns the
// position after '>'.
std::optional<std::size_t> parse_tag(std::string_view s, std::size_t pos, Tag& tag) {
    // A failed parse may leave `tag` half filled, so the caller passes a fresh one for each
    // attempt.
    std::size_t i = pos + 1;
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t name_start = i;
    while (i < s.size() && is_name_char(s[i])) ++i;
    // A `<` with no name after it, as in "a < b", is not a tag.
    if (i == name_start) return std::nullopt;
    tag.name = ascii_lower(s.substr(name_start, i - name_start));
    for (;;) {
        while (i < s.size() && is_space(s[i])) ++i;
        if (i >= s.size()) return std::nullopt;
        if (s[i] == '>') return i + 1;
        if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>') {
            // After its name an end tag may hold only white space: no slash and, below, no
            // attributes.
            if (tag.closing) return std::nullopt;
            tag.self_closing = true;
            return i + 2;
        }
        if (tag.closing) return std::nullopt;
        const std::size_t attr_start = i;
        while (i < s.size() && is_name_char(s[i])) ++i;
        if (i == attr_start) return std::nullopt;
        std::string attr = ascii_lower(s.substr(attr_start, i - attr_start));
        while (i < s.size() && is_space(s[i])) ++i;
        if (i >= s.size() || s[i] != '=') return std::nullopt;
        ++i;
        while (i < s.size() && is_space(s[i])) ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
        const char quote = s[i++];
        // The value runs to the matching quote, so a `>` inside it does not end the tag.
        const auto end = s.find(quote, i);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view raw = s.substr(i, end - i);
        // Refusing `<` here keeps a forgotten closing quote from swallowing the tags that follow.
        if (raw.find('<') != std::string_view::npos) return std::nullopt;
        tag.attributes.emplace_back(std::move(attr), decode_entities(raw));
        i = end + 1;
    }
}

// The first of duplicate attributes wins. The pointer is valid only as long as `tag` is.
const std::string* attribute(const Tag& tag, std::string_view name) {
    for (const auto& [n, v] : tag.attributes)
        if (n == name) return &v;
    return nullptr;
}

std::optional<int> parse_absmiddle(const std::string& v) {
    std::string_view s = v;
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so "+5" would fail without this.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int n = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    // 15 becomes 10, whereas a number too large for int has already been refused above.
    return std::clamp(n, -10, 10);
}

// An element awaiting its end tag. Dropped elements are recorded too, so that their end tags find
// a match and produce nothing.
struct Open {
    std::string name;
    bool emitted;  // our output holds a matching start tag
};

}  // namespace

// Maps -10 to 10, 0 to 50 and 10 to 90.
int absmiddle_to_espeak_pitch(int absmiddle) { return 50 + 4 * std::clamp(absmiddle, -10, 10); }

TranslatedMarkup translate_markup_to_ssml(std::string_view s) {
    TranslatedMarkup result;
    std::string body;
    std::vector<Open> open;
    bool seen_pitch = false;
    std::string text_run;

    // Must run before anything else is added to `body`, or the text would land after markup it
    // preceded. Decoding before escaping keeps an existing entity from being escaped twice: both
    // "AT&T" and "AT&amp;T" give "AT&amp;T".
    auto flush_text = [&] {
        if (text_run.empty()) return;
        append_escaped_markup_text(body, decode_entities(text_run));
        text_run.clear();
    };
    // Without a terminator the rest of the input is skipped.
    auto skip_to = [&](std::size_t from, std::string_view terminator) {
        const auto end = s.find(terminator, from);
        return end == std::string_view::npos ? s.size() : end + terminator.size();
    };

    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            text_run += s[i++];
            continue;
        }
        // Comments and CDATA are tested before the general `<!` case, which would match them too
        // and stop at the first `>`.
        if (s.substr(i, 4) == "<!--") {
            flush_text();
            i = skip_to(i + 4, "-->");
            continue;
        }
        if (s.substr(i, 9) == "<![CDATA[") {
            flush_text();
            const auto end = s.find("]]>", i + 9);
            const std::size_t stop = end == std::string_view::npos ? s.size() : end;
            // CDATA is literal, so its entities are escaped but not decoded. Without an end marker
            // the rest of the input counts as its text.
            append_escaped_markup_text(body, s.substr(i + 9, stop - i - 9));
            i = end == std::string_view::npos ? s.size() : end + 3;
            continue;
        }
        if (s.substr(i, 2) == "<?") {
            flush_text();
            i = skip_to(i + 2, "?>");
            continue;
        }
        if (s.substr(i, 2) == "<!") {
            flush_text();
            i = skip_to(i + 2, ">");
            continue;
        }
        Tag tag;
        const auto after = parse_tag(s, i, tag);
        if (!after) {
            text_run += s[i++];
            continue;
        }
        flush_text();
        i = *after;

        if (tag.closing) {
            const auto it = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.name == tag.name; });
            if (it == open.rend()) continue;  // stray end tag
            // Index of the matched element, counted from the outermost. With speak, prosody and b
            // open, an end tag for prosody gives 1, so b and prosody are closed and speak stays.
            const std::size_t keep = static_cast<std::size_t>(open.rend() - it) - 1;
            while (open.size() > keep) {
                if (open.back().emitted) body += "</" + open.back().name + ">";
                open.pop_back();
            }
            continue;
        }

        bool emitted = false;
        if (tag.name == "pitch") {
            if (!seen_pitch) {
                // Set even when the attribute is missing or unreadable: a later pitch tag is not
                // consulted.
                seen_pitch = true;
                if (const auto* v = attribute(tag, "absmiddle")) result.absmiddle = parse_absmiddle(*v);
            }
        } else if (tag.name == "break") {
            // Written self-closed in either form, so `emitted` stays false and a separate end tag
            // adds nothing.
            std::string out = "<break";
            if (const auto* v = attribute(tag, "time"); v && safe_value(*v)) out += " time=\"" + *v + "\"";
            if (const auto* v = attribute(tag, "strength"); v && safe_value(*v)) out += " strength=\"" + *v + "\"";
            body += out + "/>";
        } else if (tag.name == "prosody") {
            // An attribute with an unsafe value is left out, but the element stays. A self-closing
            // prosody encloses no text and is dropped.
            std::string out = "<prosody";
            for (const char* name : {"pitch", "rate", "volume"})
                if (const auto* v = attribute(tag, name); v && safe_value(*v))
                    out += std::string(" ") + name + "=\"" + *v + "\"";
            if (!tag.self_closing) {
                body += out + ">";
                emitted = true;
            }
        }
        // speak and every other element: the tag goes, its text stays.
        if (!tag.self_closing) open.push_back({tag.name, emitted});
    }
    flush_text();
    // Closes what the input left open, innermost first, to keep the output properly nested.
    while (!open.empty()) {
        if (open.back().emitted) body += "</" + open.back().name + ">";
        open.pop_back();
    }
    // Also catches controls written as character references or in CDATA.
    result.ssml = "<speak>" + without_speech_controls(body) + "</speak>";
    return result;
}

}  // namespace tolvan
