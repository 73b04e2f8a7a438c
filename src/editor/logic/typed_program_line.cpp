/*
 * Turns a typed line into an edit, a number with its row text, and applies that edit to the editor
 * text. typed_program_line decides whether the input is such an edit; with_program_line splits the
 * text into rows, replaces, drops or inserts, and joins the rows again.
 */
#include "editor/logic/typed_program_line.h"

#include <vector>

#include "language/basic_line.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// The line numbers the program image and .bas files can hold.
constexpr std::int64_t kLastLineNumber = 65535;

// `text` is a view into the editor text or the edit's row, so both must outlive the rows.
struct Row {
    std::string_view text;
    std::optional<std::int64_t> number;
};

// There is at least one row, even for an empty text, and a final line feed yields an empty last
// row. This lets joined() restore the text exactly.
std::vector<Row> rows_of(std::string_view text) {
    std::vector<Row> rows;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find('\n', begin);
        const std::string_view row = text.substr(begin, end == std::string_view::npos ? end : end - begin);
        rows.push_back({row, text_line_number(to_code_points(row))});
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return rows;
}

std::string joined(const std::vector<Row>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += '\n';
        text += rows[i].text;
    }
    return text;
}

// Where a row with a number no row carries goes.
std::size_t insertion_index(const std::vector<Row>& rows, std::int64_t number) {
    std::optional<std::size_t> higher;
    std::optional<std::size_t> lower;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::optional<std::int64_t> n = rows[i].number;
        if (!n) continue;
        // With rows 10, 30, 20, the number 15 goes before 20, the nearest higher one, wherever it
        // stands. Among equal numbers the strict comparison keeps the first row; the lower search
        // below keeps the last.
        if (*n > number && (!higher || *n < *rows[*higher].number)) higher = i;
        if (*n < number && (!lower || *n >= *rows[*lower].number)) lower = i;
    }
    if (higher) return *higher;
    if (lower) return *lower + 1;
    return rows.size();
}

}  // namespace

std::optional<TypedProgramLine> typed_program_line(std::string_view typed) {
    const std::string_view stripped = strip_space(typed);
    if (stripped.empty()) return std::nullopt;
    const std::vector<TolvanBasicLine> lines = text_to_lines(stripped);
    if (lines.empty() || !lines.front().line_number) return std::nullopt;
    const TolvanBasicLine& line = lines.front();
    if (*line.line_number < 0 || *line.line_number > kLastLineNumber) return std::nullopt;
    // A bare number such as "10" has no tokens and gives an empty row, which with_program_line
    // takes as a deletion.
    return TypedProgramLine{*line.line_number, line.tokens.empty() ? std::string() : line.to_text()};
}

std::string with_program_line(std::string_view editor_text, const TypedProgramLine& line) {
    std::vector<Row> rows = rows_of(editor_text);
    bool replaced = false;
    std::vector<Row> kept;
    kept.reserve(rows.size() + 1);
    for (const Row& row : rows) {
        // A row without a number compares unequal to any number, so it is kept.
        if (row.number != line.number) {
            kept.push_back(row);
        } else if (!replaced && !line.row.empty()) {
            replaced = true;
            kept.push_back({line.row, line.number});
        }
    }
    // Deleting a number that no row carries ends here too, with the text unchanged.
    if (replaced || line.row.empty()) return joined(kept);
    // An empty text still has one empty row; inserting beside it would add a line feed.
    if (editor_text.empty()) return line.row;
    std::size_t at = insertion_index(kept, line.number);
    // After a text that ends with a line end, the row comes before the empty last row.
    if (at == kept.size() && kept.back().text.empty()) --at;
    kept.insert(kept.begin() + static_cast<long>(at), Row{line.row, line.number});
    return joined(kept);
}

}  // namespace tolvan
