#pragma once
// What the variable editor asks and accepts: the prompts of the index and
// value dialogs, the text a value starts from, and the two checks that keep
// a dialog open on an unusable entry. The checks use the interpreter's own
// readers, so their messages are the ones it gives.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/logic/line_entry.h"
#include "language/value.h"

namespace tolvan {

class BasicArray;
class TolvanInterpreter;

// "Element indices of array A, maximum 10,5": the largest index of each
// dimension, joined without blanks.
std::string array_indices_prompt(const std::string& key, const BasicArray& array);
// "A(3,2)".
std::string array_element_name(const std::string& key, const std::vector<std::int64_t>& indices);
// "Value of variable A(3,2)".
std::string variable_value_prompt(const std::string& name);
// A text as it stands (no quotes), a number as the list shows it (5, not 5.0).
std::string variable_initial_text(const BasicValue& value);

// The interpreter must outlive the validators; they are used only while the
// dialog that holds them is open.
LineEntryValidator make_value_validator(bool is_string);
LineEntryValidator make_indices_validator(const TolvanInterpreter& interpreter, const std::string& key);

}  // namespace tolvan
