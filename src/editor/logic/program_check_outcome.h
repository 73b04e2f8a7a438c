#pragma once
// What the check command makes of the editor's text: a sentence alone (an
// empty program, a program without findings), or the findings with the
// summary said before them.
#include <string>
#include <string_view>
#include <vector>

#include "checker/check_issue.h"

namespace tolvan {

struct ProgramCheckOutcome {
    std::string speech;               // translated; the list's summary when there are findings
    std::vector<CheckIssue> issues;   // empty: only the sentence is said
};

// The text is checked as it stands (not trimmed), so the findings' offsets
// are positions in the editor.
ProgramCheckOutcome check_editor_program(std::string_view editor_text);

}  // namespace tolvan
