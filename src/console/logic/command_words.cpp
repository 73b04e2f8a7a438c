#include "console/logic/command_words.h"

namespace tolvan {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string strip_blanks(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_blank(text[b])) ++b;
    while (e > b && is_blank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

CommandWords classify_command(std::string_view line) {
    const std::string stripped = strip_blanks(line);
    CommandWords w;
    w.cmd_upper.reserve(stripped.size());
    for (const char c : stripped) {
        w.cmd_upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    const std::string& u = w.cmd_upper;
    auto starts = [&](std::string_view p) { return u.size() >= p.size() && u.compare(0, p.size(), p) == 0; };
    w.is_cont = u == "CONT";
    w.suppress_ready = u == "CONT" || u == "RUN" || starts("RUN ");
    w.starts_run = u == "RUN" || u == "CONT" || u == "GOTO" || u == "GOSUB" || starts("RUN ") || starts("GOTO ") ||
                   starts("GOSUB ");
    return w;
}

}  // namespace tolvan
