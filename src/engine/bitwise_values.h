#pragma once
// AND and OR of the expression evaluator: both operands become whole numbers
// (doubles truncated, number texts read exactly) and are combined in two's
// complement at any size; the result is a double.
#include "language/value.h"

namespace tolvan {

BasicValue bitwise_and_values(const BasicValue& a, const BasicValue& b);
BasicValue bitwise_or_values(const BasicValue& a, const BasicValue& b);

}  // namespace tolvan
