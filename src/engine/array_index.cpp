/*
 * Collects the index values of one array access and words the error for an index too large for 64
 * bits. add() fills two lists in step, a number and its digits for each index, and
 * check_oversized() holds the numbers against the array's dimensions. It has to run before the
 * values are used on the array, since a clamped number no longer tells what was written.
 */
#include "engine/array_index.h"

#include <cmath>

#include "engine/evaluators.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/number_text.h"

namespace tolvan {
namespace {

// Beyond any dimension: an array holds at most MAX_ARRAY_ELEMENTS.
constexpr std::int64_t kStandIn = std::int64_t{1} << 62;

}  // namespace

void ArrayIndices::add(const BasicValue& index) {
    std::string digits = digits_beyond_64_bits(index).value_or(std::string());
    if (digits.empty()) {
        values_.push_back(to_whole(index));
    } else {
        values_.push_back(digits[0] == '-' ? -kStandIn : kStandIn);
    }
    oversized_.push_back(std::move(digits));
}

void ArrayIndices::check_oversized(const BasicArray& array, bool write) const {
    if (values_.size() != array.dims.size()) return;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const bool in_range = values_[i] >= 0 && values_[i] < array.dims[i];
        if (in_range) continue;
        // The first index out of range decides. If it is an ordinary one, its error is left to the
        // array's own check, even when an oversized index follows it.
        if (oversized_[i].empty()) return;
        const std::int64_t max_val = array.dims[i] - 1;
        if (write && i + 1 == values_.size())
            throw ValueError(format_message(
                _("Index %(last_index)s is out of range for the last dimension (0-%(max_val)s)."),
                NamedArgs{{"last_index", oversized_[i]}, {"max_val", max_val}}));
        throw ValueError(format_message(_("Index %(index)s is out of range for dimension %(dim_idx)s (0-%(max_val)s)."),
                                        NamedArgs{{"index", oversized_[i]},
                                                  {"dim_idx", static_cast<std::int64_t>(i)},
                                                  {"max_val", max_val}}));
    }
}

}  // namespace tolvan
