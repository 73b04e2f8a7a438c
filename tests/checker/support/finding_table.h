#pragma once
// Table cases of whole editor texts and the findings each must give, all
// of them, in list order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/support/check_fixture.h"

namespace tolvan::test {

struct TextCase {
    std::string text;
    std::vector<std::string> findings;  // as finding_line gives them
};

// A finding of a one-row program numbered 10.
inline std::string on_10(const std::string& message) { return "1|10|0|ERROR on line 10: " + message; }

inline void expect_findings(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) EXPECT_EQ(findings_of(c.text), c.findings) << c.text;
}

}  // namespace tolvan::test
