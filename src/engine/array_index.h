#pragma once
// The indices of one array access. A whole number beyond 64 bits is never
// in range; it stands in the list clamped far outside every dimension and
// keeps its digits, so the array's range message names it as written.
#include <cstdint>
#include <string>
#include <vector>

#include "language/value.h"
#include "language/values.h"

namespace tolvan {

class ArrayIndices {
public:
    // The whole-number conversion of the index value (its errors pass).
    void add(const BasicValue& index);
    const std::vector<std::int64_t>& values() const { return values_; }
    // When the array's checks would stop at an index beyond 64 bits (the
    // index count fits and every index before it is in range), raises the
    // range message of a read or of a write with that index's digits;
    // otherwise the array's own checks follow.
    void check_oversized(const BasicArray& array, bool write) const;

private:
    std::vector<std::int64_t> values_;
    std::vector<std::string> oversized_;  // digits, one per index; empty for an ordinary one
};

}  // namespace tolvan
