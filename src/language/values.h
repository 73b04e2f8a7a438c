#pragma once
// Variable keys, the display text of a value, and the BASIC array.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/token.h"
#include "language/value.h"

namespace tolvan {

// The upper bound of every dimension of an array created on first use.
inline constexpr std::int64_t AUTO_DIM_SIZE = 10;
// Most elements one array may hold; a larger DIM is refused.
inline constexpr std::int64_t MAX_ARRAY_ELEMENTS = 16'777'216;

// The key of a variable: its first two characters upper-cased, with `$` for
// a string variable (count -> CO, name$ -> NA$). A number gives its text.
std::string normalize_var_name(std::string_view name);
std::string normalize_var_name(const BasicValue& name);
std::string normalize_var_name(const Token& name);
inline std::string normalize_var_name(const char* name) { return normalize_var_name(std::string_view(name)); }
inline std::string normalize_var_name(const std::string& name) { return normalize_var_name(std::string_view(name)); }
// The key of a user function: FN and the next two characters upper-cased
// (FNSUB -> FNSU); any other name comes back unchanged.
std::string normalize_fn_name(std::string_view name);

// The text of a value as watches and the variable editor show it: integral
// doubles without a point (5), others shortest (0.30000000000000004, 1e-05).
std::string format_basic_value(const BasicValue& value);

// A rectangular array of one or more dimensions. Elements are kept in one
// row-major vector; dims never change after construction.
class BasicArray {
public:
    // `dimensions` are the declared upper bounds; each dimension gets
    // bound + 1 elements (none for a bound of -1 or lower).
    explicit BasicArray(const std::vector<std::int64_t>& dimensions, bool is_string = false);
    // The elements such an array holds; the constructor's errors for
    // dimensions it refuses. Nothing is allocated.
    static std::size_t element_count(const std::vector<std::int64_t>& dimensions);

    std::vector<std::int64_t> dims;
    bool is_string = false;

    const BasicValue& get_value(const std::vector<std::int64_t>& indices) const;
    void set_value(const std::vector<std::int64_t>& indices, BasicValue value);
    // The element that set_value(indices, value) replaces; set_value's
    // errors when it would fail.
    BasicValue& element_to_set(const std::vector<std::int64_t>& indices, const BasicValue& value);

    // Every element in row-major order (the last index varies fastest).
    const std::vector<BasicValue>& elements() const { return elements_; }

private:
    void check_index_count(std::size_t count) const;
    [[noreturn]] void throw_dimension_range(std::int64_t index, std::size_t dim) const;

    std::vector<BasicValue> elements_;
    std::vector<std::size_t> strides_;
};

}  // namespace tolvan
