// The check command's result from the editor text.
#include "editor/logic/program_check_outcome.h"

#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

}  // namespace

ProgramCheckOutcome check_editor_program(std::string_view editor_text) {
    ProgramCheckOutcome out;
    // Tested before the checker runs, because a blank text without findings would otherwise be
    // announced as OK.
    if (blank(editor_text)) {
        out.speech = _("Program is empty.");
        return out;
    }
    out.issues = check_program_text(editor_text);
    if (out.issues.empty()) {
        out.speech = _("Program is OK.");
        return out;
    }
    const auto count = static_cast<std::int64_t>(out.issues.size());
    // ngettext picks the singular or plural sentence by the count, and format_message then puts
    // the number in: one finding gives "Program contains 1 error."
    out.speech = format_message(ngettext("Program contains %d error.", "Program contains %d errors.", count),
                                std::vector<MessageArg>{count});
    return out;
}

}  // namespace tolvan
