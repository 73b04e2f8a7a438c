// The cursor-key map names the arrows by number so that it builds without
// the toolkit; these must be the toolkit's own codes.
#include <wx/defs.h>

#include "window/logic/cursor_key_map.h"

namespace tolvan {
static_assert(keys::LEFT == WXK_LEFT && keys::UP == WXK_UP && keys::RIGHT == WXK_RIGHT && keys::DOWN == WXK_DOWN);
}  // namespace tolvan
