#pragma once
// The expected "row|line|offset|text()" of findings on numbered rows of a
// program text: the line number and offset are read off the text itself, so
// tables need name only the row and the message.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan::test {

inline std::string finding_on_row(std::string_view program, std::int64_t row, const std::string& message) {
    std::size_t start = 0;
    for (std::int64_t r = 1; r < row; ++r) start = program.find('\n', start) + 1;
    std::size_t digits = start;
    while (digits < program.size() && program[digits] >= '0' && program[digits] <= '9') ++digits;
    const std::string number(program.substr(start, digits - start));
    return std::to_string(row) + "|" + number + "|" + std::to_string(start) + "|ERROR on line " + number + ": " +
           message;
}

struct RowFinding {
    int row;
    std::string message;
};

inline std::vector<std::string> findings_on_rows(std::string_view program, const std::vector<RowFinding>& findings) {
    std::vector<std::string> out;
    for (const RowFinding& f : findings) out.push_back(finding_on_row(program, f.row, f.message));
    return out;
}

}  // namespace tolvan::test
