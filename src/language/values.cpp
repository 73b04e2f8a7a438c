#include "language/values.h"

#include <limits>

#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/number_text.h"
#include "language/unicode_text.h"

namespace tolvan {

std::string normalize_var_name(std::string_view name) {
    bool string_var = false;
    if (!name.empty() && name.back() == '$') {
        string_var = true;
        name.remove_suffix(1);
    }
    if (name.empty()) return {};
    std::string key = to_upper(first_code_points(name, 2));
    if (string_var) key.push_back('$');
    return key;
}

std::string normalize_var_name(const BasicValue& name) {
    if (const auto* s = std::get_if<std::string>(&name)) return normalize_var_name(std::string_view(*s));
    if (const auto* i = std::get_if<std::int64_t>(&name)) return std::to_string(*i);
    return plain_number(std::get<double>(name));
}

std::string normalize_var_name(const Token& name) {
    if (const auto* s = std::get_if<std::string>(&name)) return normalize_var_name(std::string_view(*s));
    if (const auto* i = std::get_if<IntToken>(&name)) return i->is_big() ? i->digits : std::to_string(i->value);
    return plain_number(std::get<double>(name));
}

std::string normalize_fn_name(std::string_view name) {
    if (name.size() < 3 || (name[0] != 'F' && name[0] != 'f') || (name[1] != 'N' && name[1] != 'n'))
        return std::string(name);
    const std::string_view rest = name.substr(2, 2);
    if (is_ascii(rest)) {
        // The usual ASCII name: its two characters are its first two bytes.
        std::string key = "FN";
        for (char c : rest) key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        return key;
    }
    return "FN" + to_upper(first_code_points(name.substr(2), 2));
}

std::string format_basic_value(const BasicValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    return display_number(std::get<double>(value));
}

std::size_t BasicArray::element_count(const std::vector<std::int64_t>& dimensions) {
    if (dimensions.empty()) throw ValueError(_("The array must have at least one dimension."));
    const auto too_large = [] {
        return ValueError(format_message(_("The array is too large: at most %(max)s elements are allowed."),
                                         NamedArgs{{"max", MAX_ARRAY_ELEMENTS}}));
    };
    bool empty = false;
    for (std::int64_t bound : dimensions) {
        if (bound == std::numeric_limits<std::int64_t>::max()) throw too_large();
        if (bound + 1 <= 0) empty = true;
    }
    // An array with an empty dimension holds no elements at all, however
    // large the others are.
    if (empty) return 0;
    std::int64_t total = 1;
    for (std::int64_t bound : dimensions) {
        if (bound + 1 > MAX_ARRAY_ELEMENTS / total) throw too_large();
        total *= bound + 1;
    }
    return static_cast<std::size_t>(total);
}

BasicArray::BasicArray(const std::vector<std::int64_t>& dimensions, bool is_string_array)
    : is_string(is_string_array) {
    const std::size_t total = element_count(dimensions);
    dims.reserve(dimensions.size());
    for (std::int64_t bound : dimensions) dims.push_back(bound + 1);
    strides_.assign(dims.size(), 0);
    if (total > 0) {
        std::size_t stride = 1;
        for (std::size_t i = dims.size(); i-- > 0;) {
            strides_[i] = stride;
            stride *= static_cast<std::size_t>(dims[i]);
        }
    }
    elements_.assign(total, is_string ? BasicValue(std::string()) : BasicValue(0.0));
}

void BasicArray::check_index_count(std::size_t count) const {
    if (count != dims.size())
        throw ValueError(format_message(_("Incorrect number of indices. Expected %(expected)s, got %(actual)s."),
                                        NamedArgs{{"expected", static_cast<std::int64_t>(dims.size())},
                                                  {"actual", static_cast<std::int64_t>(count)}}));
}

void BasicArray::throw_dimension_range(std::int64_t index, std::size_t dim) const {
    throw ValueError(format_message(_("Index %(index)s is out of range for dimension %(dim_idx)s (0-%(max_val)s)."),
                                    NamedArgs{{"index", index},
                                              {"dim_idx", static_cast<std::int64_t>(dim)},
                                              {"max_val", dims[dim] - 1}}));
}

const BasicValue& BasicArray::get_value(const std::vector<std::int64_t>& indices) const {
    check_index_count(indices.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || indices[i] >= dims[i]) throw_dimension_range(indices[i], i);
        offset += static_cast<std::size_t>(indices[i]) * strides_[i];
    }
    return elements_[offset];
}

void BasicArray::set_value(const std::vector<std::int64_t>& indices, BasicValue value) {
    BasicValue& element = element_to_set(indices, value);
    element = std::move(value);
}

BasicValue& BasicArray::element_to_set(const std::vector<std::int64_t>& indices, const BasicValue& value) {
    check_index_count(indices.size());
    std::size_t offset = 0;
    const std::size_t last = indices.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        if (indices[i] < 0 || indices[i] >= dims[i]) throw_dimension_range(indices[i], i);
        offset += static_cast<std::size_t>(indices[i]) * strides_[i];
    }
    if (indices[last] < 0 || indices[last] >= dims[last])
        throw ValueError(format_message(
            _("Index %(last_index)s is out of range for the last dimension (0-%(max_val)s)."),
            NamedArgs{{"last_index", indices[last]}, {"max_val", dims[last] - 1}}));
    offset += static_cast<std::size_t>(indices[last]) * strides_[last];
    if (is_string && !std::holds_alternative<std::string>(value))
        throw TypeError(_("Cannot assign a number to a string array."));
    if (!is_string && std::holds_alternative<std::string>(value))
        throw TypeError(_("Cannot assign a string to a numeric array."));
    return elements_[offset];
}

}  // namespace tolvan
