#pragma once
// The stop a spoken box puts after each of its sentences, unless the text
// has one of its own: a translated message may end in a full stop, a
// question or an ellipsis, and two stops are read aloud as a stumble.
#include <string>
#include <string_view>

namespace tolvan {

// True when `text` ends in . ! ? or the ellipsis.
bool ends_in_stop(std::string_view text);

// `text` followed by "." unless it ends in a stop already.
std::string with_stop(const std::string& text);

}  // namespace tolvan
