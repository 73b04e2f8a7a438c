#include "app/logic/menu_letters.h"

#include <optional>
#include <set>

#include "language/unicode_text.h"

namespace tolvan {
namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Letter {
    std::size_t at;  // the byte its character starts at
    char key;        // the plain letter that chooses it, lower case
};

// Where the label's letter stands: a free word initial first, an accented
// one counting as its plain letter (Š as s), as the user guesses it; then
// any free letter a to z.
std::optional<Letter> letter_at(const std::string& label, const std::set<char>& taken) {
    char32_t before = U' ';
    for (std::size_t i = 0; i < label.size();) {
        const std::size_t at = i;
        char32_t cp = 0;
        if (!next_code_point(label, i, cp)) break;
        const bool initial = before == U' ' || before == U'(';
        before = cp;
        if (!initial) continue;
        const char32_t plain = plain_lower_letter(cp);
        if (plain >= U'a' && plain <= U'z' && !taken.count(static_cast<char>(plain)))
            return Letter{at, static_cast<char>(plain)};
    }
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (is_ascii_letter(label[i]) && !taken.count(lower_ascii(label[i]))) return Letter{i, lower_ascii(label[i])};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> with_menu_letters(const std::vector<std::string>& labels) {
    std::set<char> taken;
    std::vector<std::string> out;
    out.reserve(labels.size());
    for (const std::string& label : labels) {
        const std::optional<Letter> letter = letter_at(label, taken);
        if (letter) taken.insert(letter->key);
        std::string marked;
        for (std::size_t i = 0; i < label.size(); ++i) {
            if (letter && i == letter->at) marked += '&';
            marked += label[i];
            if (label[i] == '&') marked += '&';
        }
        out.push_back(std::move(marked));
    }
    return out;
}

}  // namespace tolvan
