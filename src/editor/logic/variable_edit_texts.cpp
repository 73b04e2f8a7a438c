// The variable editor's prompts and entry checks.
#include "editor/logic/variable_edit_texts.h"

#include "dialogs/logic/variable_rows.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/values.h"

namespace tolvan {
namespace {

// Puts commas between the numbers only: 3 and 2 give "3,2", and an empty list gives an empty text.
std::string joined(const std::vector<std::int64_t>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(numbers[i]);
    }
    return out;
}

}  // namespace

std::string array_indices_prompt(const std::string& key, const BasicArray& array) {
    // The values are passed by name, so a translation may put them in another order.
    return format_message(_("Element indices of array %(name)s, maximum %(maxima)s"),
                          NamedArgs{{"name", key}, {"maxima", array_maxima_text(array.dims)}});
}

std::string array_element_name(const std::string& key, const std::vector<std::int64_t>& indices) {
    return key + "(" + joined(indices) + ")";
}

std::string variable_value_prompt(const std::string& name) {
    return format_message(_("Value of variable %s"), std::vector<MessageArg>{name});
}

std::string variable_initial_text(const BasicValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return format_basic_value(value);
}

// The validator returns nothing to accept the entry, or the message that explains the refusal. The
// parsed value is thrown away, as the call is made only to see whether it throws. An exception
// other than BasicError passes through to the caller.
LineEntryValidator make_value_validator(bool is_string) {
    return [is_string](const std::string& entry) -> std::optional<std::string> {
        try {
            (void)TolvanInterpreter::parse_debug_value(is_string, entry);
        } catch (const BasicError& error) {
            return std::string(error.message());
        }
        return std::nullopt;
    };
}

// The closure lives on after this call, so it holds its own copy of `key`, while the interpreter
// is held by reference. Each check therefore runs against the interpreter's state at that moment.
LineEntryValidator make_indices_validator(const TolvanInterpreter& interpreter, const std::string& key) {
    return [&interpreter, key](const std::string& entry) -> std::optional<std::string> {
        try {
            (void)interpreter.parse_array_indices(key, entry);
        } catch (const BasicError& error) {
            // The message is copied into a string of its own, because the exception object is gone
            // once the handler ends.
            return std::string(error.message());
        }
        return std::nullopt;
    };
}

}  // namespace tolvan
