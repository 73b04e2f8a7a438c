// FOR/NEXT pairing over the whole program: a walk of the recorded loop
// events with a stack of open loops. Jumps are not followed; the stack only
// mirrors the order in which the loops are written.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "checker/program_checker.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

std::string msg_next_without_for() { return _("NEXT without FOR."); }

struct OpenLoop {
    std::string key;
    std::string display;
    bool branch_closed = false;  // a NEXT in a THEN or ELSE branch named it
};

}  // namespace

void ProgramChecker::check_loops() {
    // Pairing is decided over the whole program, not by position.
    std::set<std::string> for_keys;
    std::set<std::string> next_keys;
    bool bare_next = false;
    for (const LoopEvent& event : events) {
        if (event.kind == LoopEvent::Type::for_loop) {
            for (const auto& [key, name] : event.keys) for_keys.insert(key);
        } else if (event.keys.empty()) {
            bare_next = true;
        } else {
            for (const auto& [key, name] : event.keys) next_keys.insert(key);
        }
    }

    std::vector<OpenLoop> stack;
    for (const LoopEvent& event : events) {
        if (event.kind == LoopEvent::Type::for_loop) {
            const std::string key = event.keys.empty() ? std::string() : event.keys.front().first;
            stack.push_back(OpenLoop{key, event.display, false});
            if (!bare_next && !next_keys.contains(key)) add(_("FOR without NEXT."), event.line);
            continue;
        }
        if (event.keys.empty()) {
            if (for_keys.empty())
                add(msg_next_without_for(), event.line);
            else if (!stack.empty() && !event.conditional)
                stack.pop_back();
            continue;
        }
        for (const auto& [key, name] : event.keys) {
            // Innermost open loop of this variable.
            auto found = std::find_if(stack.rbegin(), stack.rend(),
                                      [&key = key](const OpenLoop& loop) { return loop.key == key; });
            if (!for_keys.contains(key)) {
                add(msg_next_without_for(), event.line);
                continue;
            }
            if (found == stack.rend()) continue;
            const auto depth = static_cast<std::size_t>(stack.rend() - found) - 1;
            if (event.conditional) {
                stack[depth].branch_closed = true;
                continue;
            }
            if (depth + 1 == stack.size()) {
                stack.pop_back();
                continue;
            }
            // Closing an outer loop: the innermost inner loop still open is the
            // one the run would have expected.
            for (std::size_t i = stack.size(); i-- > depth + 1;) {
                if (!stack[i].branch_closed) {
                    add(format_message(_("Variable mismatch in FOR-NEXT: expected NEXT %(expected)s, found NEXT %(found)s"),
                                       NamedArgs{{"expected", stack[i].display}, {"found", name}}),
                        event.line);
                    break;
                }
            }
            stack.resize(depth);
        }
    }
}

}  // namespace tolvan
