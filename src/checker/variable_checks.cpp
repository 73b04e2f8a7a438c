// The whole-program phase and its checks of variables and functions. Every
// finding names its own line record, so it carries that line's row and
// offset whatever line the statement checks ended on.
#include <set>
#include <string>

#include "checker/program_checker.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

void ProgramChecker::finish() {
    check_loops();

    // One GOSUB anywhere may lead to any RETURN: only a program without one is sure.
    if (!has_gosub)
        for (const Line* line : returns) add(_("RETURN without GOSUB."), line);

    // The run's own words, without a full stop.
    if (!has_data)
        for (const Line* line : reads) add(_("Out of DATA"), line);

    // Every calling line on its own: the fix may differ from line to line.
    for (const FnCall& call : fn_calls)
        if (!defs.contains(call.key))
            add(format_message(_("Function %s is not defined."), std::vector<MessageArg>{call.name}), call.line);

    // Once per variable, at its first use, under the name written there.
    std::set<std::string> reported;
    for (const Use& use : uses) {
        if (assigned.contains(use.key) || !reported.insert(use.key).second) continue;
        add(format_message(_("Variable %s is used but never assigned a value."), std::vector<MessageArg>{use.name}),
            use.line);
    }

    // Every later spelling clashes with the first one met.
    for (const SpellingGroup& group : spellings) {
        if (group.spellings.size() < 2) continue;
        const std::string& first = group.spellings.front().first;
        for (std::size_t i = 1; i < group.spellings.size(); ++i) {
            const auto& [second, line] = group.spellings[i];
            add(format_message(_("Variables %(first)s and %(second)s are the same variable, only the first two "
                                 "characters of a name are significant."),
                               NamedArgs{{"first", first}, {"second", second}}),
                line);
        }
    }

    check_arrays();
    check_unreachable();
}

}  // namespace tolvan
