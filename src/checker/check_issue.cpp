// The finding's spoken line and the two entry points. A check never throws:
// an internal failure keeps the findings made so far and says the check
// stopped early.
#include <algorithm>
#include <exception>

#include "checker/program_checker.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

// The inner try stands inside the checker's lifetime, so after a failure its findings and current
// line can still be read. The outer one covers the checker's construction and the building of the
// report itself; a failure there gives an empty list.
template <class Check>
std::vector<CheckIssue> guarded_check(Check check) {
    try {
        ProgramChecker checker;
        try {
            return check(checker);
        } catch (...) {
        }
        std::vector<CheckIssue> found = checker.issues;
        CheckIssue stopped;
        // The line being checked when the failure came; before any line was begun the finding goes
        // to row 1.
        if (const ProgramChecker::Line* at = checker.cur) {
            stopped.line_number = at->number;
            stopped.row = at->row;
            stopped.offset = at->offset;
        } else {
            stopped.row = 1;
        }
        stopped.message = _("The check stopped early because of an internal error.");
        found.push_back(std::move(stopped));
        // The checker sorts only at the end of a full run, so a partial list still needs it. A
        // stable sort leaves findings of one row in the order they were made, with the stop notice
        // last on its row.
        std::stable_sort(found.begin(), found.end(), [](const CheckIssue& a, const CheckIssue& b) { return a.row < b.row; });
        return found;
    } catch (...) {
        return {};
    }
}

}  // namespace

std::string CheckIssue::text() const {
    if (!line_number)
        return format_message(_("Editor line %(row)s: %(err_msg)s"), NamedArgs{{"row", row}, {"err_msg", message}});
    return format_message(_("ERROR on line %(line_num)s: %(err_msg)s"),
                          NamedArgs{{"line_num", *line_number}, {"err_msg", message}});
}

std::vector<CheckIssue> check_program_text(std::string_view text) {
    return guarded_check([text](ProgramChecker& checker) { return checker.check_text(text); });
}

std::vector<CheckIssue> check_program_lines(const std::vector<TolvanBasicLine>& basic_lines) {
    return guarded_check([&basic_lines](ProgramChecker& checker) { return checker.check_lines(basic_lines); });
}

}  // namespace tolvan
