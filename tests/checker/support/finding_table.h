#pragma once
// Table cases of one-row programs and the messages of all their findings, in
// list order; the row, line number and offset expected are read off the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/support/check_fixture.h"
#include "checker/support/expected_finding.h"

namespace tolvan::test {

struct TextCase {
    std::string text;
    std::vector<std::string> messages;
};

inline void expect_findings(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& message : c.messages) expected.push_back(finding_on_row(c.text, 1, message));
        EXPECT_EQ(findings_of(c.text), expected) << c.text;
    }
}

}  // namespace tolvan::test
