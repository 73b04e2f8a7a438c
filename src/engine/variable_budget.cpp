// The variable storage budget: arrays are charged when they are created,
// texts while a variable or an element holds them, and everything is given
// back when the variables are emptied (CLEAR, RUN, NEW).
#include <algorithm>

#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/text_length.h"

namespace tolvan {

// One array as large as the element cap allows fits; two do not.
static_assert(MAX_ARRAY_ELEMENTS * sizeof(BasicValue) <= MAX_VARIABLE_BYTES &&
              2 * MAX_ARRAY_ELEMENTS * sizeof(BasicValue) > MAX_VARIABLE_BYTES);

namespace {

std::size_t text_bytes(const BasicValue& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return text ? text->size() : 0;
}

}  // namespace

void TolvanInterpreter::charge_variable_bytes(std::size_t released, std::size_t added) {
    const std::size_t kept = variable_bytes_ - std::min(released, variable_bytes_);
    // Giving bytes back never fails, even over a budget a test lowered.
    if (added > released && (added > variable_budget || kept > variable_budget - added))
        throw ValueError(format_message(_("Out of memory for variables: at most %(max)s bytes can be used."),
                                        NamedArgs{{"max", static_cast<std::int64_t>(variable_budget)}}));
    variable_bytes_ = kept + added;
}

void TolvanInterpreter::charge_store(const BasicValue* replaced, const BasicValue& stored) {
    if (const std::string* text = std::get_if<std::string>(&stored)) check_text_length(*text);
    charge_variable_bytes(replaced ? text_bytes(*replaced) : 0, text_bytes(stored));
}

std::unordered_map<std::string, BasicArray>::iterator TolvanInterpreter::create_array(
    std::string key, const std::vector<std::int64_t>& bounds, bool is_string) {
    // Charged before the elements exist: a refused array is never allocated.
    const std::size_t bytes = BasicArray::element_count(bounds) * sizeof(BasicValue);
    charge_variable_bytes(0, bytes);
    try {
        const auto [it, created] = array_vars.try_emplace(std::move(key), bounds, is_string);
        if (!created) charge_variable_bytes(bytes, 0);
        return it;
    } catch (...) {
        charge_variable_bytes(bytes, 0);
        throw;
    }
}

void TolvanInterpreter::clear_variables() {
    scalar_vars.clear();
    array_vars.clear();
    variable_bytes_ = 0;
}

}  // namespace tolvan
