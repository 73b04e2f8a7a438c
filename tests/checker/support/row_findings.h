#pragma once
// The findings of a whole editor text as "row|text()": the row proves which
// line record a finding was attached to, text() what the user hears.
#include <string>
#include <string_view>
#include <vector>

namespace tolvan::test {

std::vector<std::string> row_findings(std::string_view program_text);

}  // namespace tolvan::test
