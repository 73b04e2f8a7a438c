#include "app/logic/menu_letters.h"

#include <optional>
#include <set>

namespace tolvan {
namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the label's letter stands: a free word initial first, then any free
// letter. Bytes of other letters (UTF-8) never match.
std::optional<std::size_t> letter_at(const std::string& label, const std::set<char>& taken) {
    const auto free_at = [&](std::size_t i) { return is_ascii_letter(label[i]) && !taken.count(lower_ascii(label[i])); };
    for (std::size_t i = 0; i < label.size(); ++i) {
        const bool initial = i == 0 || label[i - 1] == ' ' || label[i - 1] == '(';
        if (initial && free_at(i)) return i;
    }
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (free_at(i)) return i;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> with_menu_letters(const std::vector<std::string>& labels) {
    std::set<char> taken;
    std::vector<std::string> out;
    out.reserve(labels.size());
    for (const std::string& label : labels) {
        const std::optional<std::size_t> at = letter_at(label, taken);
        if (at) taken.insert(lower_ascii(label[*at]));
        std::string marked;
        for (std::size_t i = 0; i < label.size(); ++i) {
            if (at && i == *at) marked += '&';
            marked += label[i];
            if (label[i] == '&') marked += '&';
        }
        out.push_back(std::move(marked));
    }
    return out;
}

}  // namespace tolvan
