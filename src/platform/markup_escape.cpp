/*
 * Copies the text byte by byte onto what `out` already holds, so multi-byte UTF-8 sequences pass
 * through unchanged.
 */
#include "platform/markup_escape.h"

namespace tolvan {

void append_escaped_markup_text(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

}  // namespace tolvan
