#pragma once
// settings.json as the program has always written it: an indent of four
// spaces, pure ASCII (every other character as a lower-case \uXXXX escape,
// surrogate pairs above U+FFFF), members in the dictionary's order, no line
// end after the closing brace. Files written by earlier versions and by this
// one then compare equal byte for byte.
#include <string>

#include "settings_store/default_settings.h"

namespace tolvan {

// Any JSON value; nested lists and objects are indented one level (four
// spaces) deeper, empty ones are written as [] and {}. Integers are plain
// digits, other numbers in their shortest round-trip form ("0.35", "1e-05");
// a number that is not finite is written as null, since JSON has no word
// for it. Bytes of a text that are not UTF-8 become U+FFFD.
std::string write_settings_json(const Settings& value);

}  // namespace tolvan
