// Arrays held against their DIM statements, and lines that no path reaches.
// Both judge only what the statement checks recorded.
#include <cmath>
#include <map>
#include <string>

#include "checker/program_checker.h"
#include "engine/evaluators.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/number_text.h"

namespace tolvan {
namespace {

constexpr std::int64_t kAutoBound = 10;  // an array without DIM holds 0 to 10 per dimension

// A truncated index as the message shows it: all of its digits, even past 64 bits.
MessageArg index_text(double truncated) {
    if (truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0) return static_cast<std::int64_t>(truncated);
    return digits_beyond_64_bits(BasicValue(truncated)).value_or(plain_number(truncated));
}

}  // namespace

void ProgramChecker::check_arrays() {
    // After a CLEAR the run may well declare an array again.
    if (!has_clear) {
        for (const std::string& key : dim_order) {
            auto found = dims.find(key);
            if (found == dims.end()) continue;
            const std::vector<DimDecl>& decls = found->second;
            for (std::size_t i = 1; i < decls.size(); ++i)
                add(format_message(_("Array '%s' already dimensioned."), std::vector<MessageArg>{decls[i].name}),
                    decls[i].line);
        }
    }

    std::map<std::string, std::size_t> auto_counts;
    for (const ArrayRef& ref : array_refs) {
        // The first DIM counts wherever it stands.
        std::vector<std::optional<std::int64_t>> bounds;
        if (auto declared = dims.find(ref.key); declared != dims.end() && !declared->second.empty()) {
            bounds = declared->second.front().sizes;
        } else {
            const std::size_t count = auto_counts.try_emplace(ref.key, ref.consts.size()).first->second;
            bounds.assign(count, kAutoBound);
        }
        if (ref.consts.size() != bounds.size()) {
            add(format_message(_("Incorrect number of indices. Expected %(expected)s, got %(actual)s."),
                               NamedArgs{{"expected", static_cast<std::int64_t>(bounds.size())},
                                         {"actual", static_cast<std::int64_t>(ref.consts.size())}}),
                ref.line);
            continue;
        }
        for (std::size_t dim = 0; dim < bounds.size(); ++dim) {
            const auto& index = ref.consts[dim];
            const auto& bound = bounds[dim];
            // An index without a finite value has nothing to compare.
            if (!index || !bound || !std::isfinite(*index)) continue;
            const double truncated = std::trunc(*index);
            if (truncated >= 0 && truncated <= static_cast<double>(*bound)) continue;
            add(format_message(_("Index %(index)s is out of range for dimension %(dim_idx)s (0-%(max_val)s)."),
                               NamedArgs{{"index", index_text(truncated)},
                                         {"dim_idx", static_cast<std::int64_t>(dim)},
                                         {"max_val", *bound}}),
                ref.line);
        }
    }
}

void ProgramChecker::check_unreachable() {
    // A computed target may reach any line.
    if (dynamic_jump) return;
    auto flag = [](const std::map<std::int64_t, bool>& map, std::int64_t number) {
        auto found = map.find(number);
        return found != map.end() && found->second;
    };
    bool dead = false;
    bool reported = false;
    for (const auto& [number, line] : lines) {
        if (targets.contains(number)) dead = false;
        // DATA and REM lines are never run, so never reported.
        if (!flag(code_line, number)) continue;
        if (dead) {
            if (!reported) add(_("This line can never be reached."), line);
            reported = true;
            continue;
        }
        dead = flag(terminal, number);
        reported = false;
    }
}

}  // namespace tolvan
