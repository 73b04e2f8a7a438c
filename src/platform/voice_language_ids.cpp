/*
 * Maps language tags to Windows language ids through a fixed table and joins the ids of a voice's
 * tags into one attribute text. Each tag is first brought to the table's spelling, then looked up
 * whole, and after that by the part before its first hyphen. The attribute is built from these
 * lookups in tag order, so the first tag with an id comes first in the text.
 */
#include "platform/voice_language_ids.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace tolvan {
namespace {

// Tags are compared exactly with the output of ascii_lower, so an entry must be written in lower
// case with hyphens or it is never found. An id is sublanguage * 1024 + primary language: 0x809 is
// 2 * 1024 + 9.
struct LangId {
    std::string_view tag;
    unsigned id;
};

// Primary language in the low 10 bits, sublanguage above them.
constexpr std::array<LangId, 66> LANGUAGE_IDS{{
    {"af", 0x436},    {"am", 0x45E},    {"ar", 0x401},    {"az", 0x42C},    {"be", 0x423},
    {"bg", 0x402},    {"bn", 0x445},    {"bs", 0x141A},   {"ca", 0x403},    {"cmn", 0x804},
    {"cs", 0x405},    {"cy", 0x452},    {"da", 0x406},    {"de", 0x407},    {"el", 0x408},
    {"en", 0x409},    {"en-gb", 0x809}, {"en-us", 0x409}, {"es", 0x40A},    {"es-419", 0x580A},
    {"et", 0x425},    {"eu", 0x42D},    {"fa", 0x429},    {"fi", 0x40B},    {"fr", 0x40C},
    {"fr-be", 0x80C}, {"ga", 0x83C},    {"gl", 0x456},    {"gu", 0x447},    {"he", 0x40D},
    {"hi", 0x439},    {"hr", 0x41A},    {"hu", 0x40E},    {"hy", 0x42B},    {"id", 0x421},
    {"is", 0x40F},    {"it", 0x410},    {"ja", 0x411},    {"ka", 0x437},    {"kk", 0x43F},
    {"kn", 0x44B},    {"ko", 0x412},    {"lt", 0x427},    {"lv", 0x426},    {"mk", 0x42F},
    {"ml", 0x44C},    {"mr", 0x44E},    {"ms", 0x43E},    {"nb", 0x414},    {"nl", 0x413},
    {"no", 0x414},    {"pl", 0x415},    {"pt", 0x816},    {"pt-br", 0x416}, {"ro", 0x418},
    {"ru", 0x419},    {"sk", 0x41B},    {"sl", 0x424},    {"sq", 0x41C},    {"sr", 0xC1A},
    {"sv", 0x41D},    {"sw", 0x441},    {"ta", 0x449},    {"tr", 0x41F},    {"uk", 0x422},
    {"vi", 0x42A},
}};

// Works on ASCII letters alone, whatever the locale, and turns underscores into hyphens: "en_GB"
// becomes "en-gb".
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '_') c = '-';
    }
    return out;
}

std::optional<unsigned> lookup(std::string_view tag) {
    for (const auto& entry : LANGUAGE_IDS)
        if (entry.tag == tag) return entry.id;
    return std::nullopt;
}

}  // namespace

std::optional<unsigned> windows_language_id(std::string_view tag) {
    const std::string lower = ascii_lower(tag);
    // The whole tag goes first, or "en-gb" would get the 0x409 of "en".
    if (auto id = lookup(lower)) return id;
    const auto dash = lower.find('-');
    if (dash != std::string::npos) return lookup(std::string_view(lower).substr(0, dash));
    return std::nullopt;
}

std::string windows_language_attribute(const std::vector<std::string>& tags) {
    std::vector<unsigned> seen;
    std::string out;
    for (const auto& tag : tags) {
        const auto id = windows_language_id(tag);
        // Repeats are found by id, not by tag: "nb" and "no" both give 0x414 and appear once.
        if (!id || std::find(seen.begin(), seen.end(), *id) != seen.end()) continue;
        seen.push_back(*id);
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, *id, 16);
        // to_chars writes no terminating zero, so the end comes from res.ptr; its letters are
        // lower case, hence the loop below.
        std::string hex(buf, res.ptr);
        for (char& c : hex)
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        if (!out.empty()) out += ';';
        out += hex;
    }
    return out;
}

}  // namespace tolvan
