/*
 * Builds the variable list's rows and speech from the interpreter's current state.
 * variable_entries supplies key and kind, and variable_row_text looks the value up again on each
 * call, so a row's text can change while its entry stays the same. The remaining functions work
 * only on the values passed to them.
 */
#include "dialogs/logic/variable_rows.h"

#include "engine/interpreter.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

std::vector<VariableEntry> variable_entries(const TolvanInterpreter& interpreter) {
    std::vector<VariableEntry> entries;
    for (auto& [key, kind] : interpreter.list_variables()) entries.push_back({key, kind});
    return entries;
}

std::string array_maxima_text(const std::vector<std::int64_t>& dims) {
    std::string text;
    for (std::size_t i = 0; i < dims.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(dims[i] - 1);
    }
    return text;
}

std::string variable_row_text(const TolvanInterpreter& interpreter, const VariableEntry& entry) {
    std::string text;
    if (entry.kind == "array") {
        // An entry may name an array that array_vars does not hold; the lookup then leads to the
        // "not defined" text, and `found` is not dereferenced.
        const auto found = interpreter.array_vars.find(entry.key);
        const std::string what =
            found == interpreter.array_vars.end()
                ? _("array, not defined")
                : format_message(_("array, maximum indices %s"),
                                 std::vector<MessageArg>{array_maxima_text(found->second.dims)});
        text = entry.key + "(), " + what;
    } else {
        text = entry.key + ", " + TolvanInterpreter::format_watch_value(interpreter.get_scalar_value(entry.key));
    }
    // The prefix goes on last so that it covers both arrays and scalars.
    if (interpreter.is_watched(entry.key, entry.kind)) text = _("Watched") + " " + text;
    return text;
}

long clamp_start_row(long requested, long count) {
    // The count is tested first, as an empty list would otherwise give -1. With 5 rows, 7 becomes
    // 4 and -1 becomes 0.
    if (count <= 0 || requested < 0) return 0;
    return requested > count - 1 ? count - 1 : requested;
}

std::string variable_list_opening(const std::optional<std::string>& message, bool announce_title,
                                  const std::optional<std::string>& row_text) {
    std::vector<std::string> parts;
    if (message && !message->empty()) parts.push_back(*message);
    if (announce_title) parts.push_back(_("Variable list"));
    parts.push_back(row_text ? *row_text : _("There are no variables."));
    std::string text;
    // The separator depends on the text so far, so none stands in front of the first part.
    // "Done.", the title and "A, 5" give "Done.. Variable list. A, 5".
    for (const std::string& part : parts) text += (text.empty() ? "" : ". ") + part;
    return text;
}

std::string watch_toggle_speech(bool watched_now, const std::string& row_text) {
    // `row_text` must be built after the toggle: for a variable now watched, its "Watched" prefix
    // is all that tells the user of the change.
    return watched_now ? row_text : _("Watching cancelled") + ". " + row_text;
}

}  // namespace tolvan
