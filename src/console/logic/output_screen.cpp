#include "console/logic/output_screen.h"

#include <vector>

#include "language/unicode_text.h"

namespace tolvan {
namespace {

// A screen row as its characters, each kept as the bytes it came with, so
// that a row written over in one place keeps the rest byte for byte.
using Cells = std::vector<std::string>;

Cells cells_of(std::string_view line) {
    Cells cells;
    std::size_t pos = 0;
    char32_t cp = 0;
    for (std::size_t at = pos; next_code_point(line, pos, cp); at = pos) cells.emplace_back(line.substr(at, pos - at));
    return cells;
}

std::string joined(const Cells& cells) {
    std::string out;
    for (const auto& c : cells) out += c;
    return out;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) break;
        lines.emplace_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// Appends the line cut into pieces of at most SCREEN_WIDTH characters, each
// piece but the very first of the whole append after a line feed.
void append_pieces(std::string& out, std::string_view line, bool& first_piece) {
    std::size_t piece_start = 0;
    std::size_t pos = 0;
    std::size_t count = 0;
    char32_t cp = 0;
    const auto put = [&](std::string_view piece) {
        if (!first_piece) out += '\n';
        out += piece;
        first_piece = false;
    };
    while (next_code_point(line, pos, cp)) {
        if (++count == SCREEN_WIDTH && pos < line.size()) {
            put(line.substr(piece_start, pos - piece_start));
            piece_start = pos;
            count = 0;
        }
    }
    put(line.substr(piece_start));
}

// The text from its last SCREEN_HEIGHT lines on.
std::string last_lines(std::string text) {
    std::size_t line_feeds = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '\n' && ++line_feeds == SCREEN_HEIGHT) return text.substr(i + 1);
    }
    return text;
}

}  // namespace

std::string screen_append(std::string_view screen, std::string_view text) {
    if (text.empty()) return std::string(screen);
    std::string out(screen);
    bool first_piece = true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        append_pieces(out, text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start),
                      first_piece);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return last_lines(std::move(out));
}

std::string screen_append_message(std::string_view screen, std::string_view text) {
    if (text.empty() || screen.empty() || screen.back() == '\n') return screen_append(screen, text);
    return screen_append(screen, "\n" + std::string(text));
}

std::string screen_insert_at(std::string_view screen, std::string_view text, std::size_t row, std::size_t col) {
    std::vector<std::string> lines;
    if (!screen.empty()) lines = split_lines(screen);
    while (lines.size() <= row) lines.emplace_back();

    std::size_t current_row = row;
    std::size_t current_col = col;
    Cells cells = cells_of(lines[current_row]);
    while (cells.size() <= current_col) cells.emplace_back(" ");

    const auto next_row = [&] {
        lines[current_row] = joined(cells);
        ++current_row;
        if (current_row >= lines.size()) lines.emplace_back();
        cells = cells_of(lines[current_row]);
        current_col = 0;
    };

    std::size_t pos = 0;
    char32_t cp = 0;
    for (std::size_t at = pos; next_code_point(text, pos, cp); at = pos) {
        if (cp == U'\n') {
            next_row();
            continue;
        }
        while (cells.size() <= current_col) cells.emplace_back(" ");
        cells[current_col] = std::string(text.substr(at, pos - at));
        ++current_col;
        // A start beyond the last column (not given by CURSOR) wraps after
        // its first character as well.
        if (current_col >= SCREEN_WIDTH) next_row();
    }
    lines[current_row] = joined(cells);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace tolvan
