/*
 * Translates function keys into editing keys and carries out the edits through TextControl,
 * keeping no state between keys. The clear-line test has to come before the mapping:
 * get_mapped_key_code ignores Shift, so Shift+F6 would otherwise act as a plain Backspace.
 */
#include "window/logic/text_field_keys.h"

#include <algorithm>

#include "language/lang.h"

namespace tolvan {

int get_mapped_key_code(const KeyPress& key) {
    if (key.ctrl || key.alt) return key.key_code;
    switch (key.key_code) {
        case keys::F6: return keys::BACK;
        case keys::F7: return keys::DEL;
        case keys::F8: return keys::RETURN;
        default: return key.key_code;
    }
}

bool is_clear_line_key(const KeyPress& key) {
    if (!key.shift || key.ctrl || key.alt) return false;
    return key.key_code == keys::F6 || key.key_code == keys::BACK;
}

void clear_text_line(TextControl& ctrl) {
    const std::u32string text = ctrl.value();
    const long length = static_cast<long>(text.size());
    // Keeps the indexing below inside the text if the control reports a caret beyond it.
    const long pos = std::clamp(ctrl.insertion_point(), 0L, length);

    // One past the last line break before the caret, and the first break at
    // or after it.
    long start = 0;
    for (long i = pos; i > 0; --i) {
        if (text[i - 1] == U'\n') {
            start = i;
            break;
        }
    }
    long end = -1;
    for (long i = pos; i < length; ++i) {
        if (text[i] == U'\n') {
            end = i;
            break;
        }
    }

    if (end < 0 && start > 0) {
        // The last line goes with the break before it, so the text does not
        // end with a line break afterwards.
        ctrl.remove(start - 1, length);
        // The line before is now the last one. Its start can be sought in the old copy, since
        // nothing before start - 1 has changed. For "ab\ncd" with the caret at 4, start is 3, "ab"
        // remains and the caret goes to 0.
        long new_last = 0;
        for (long i = start - 1; i > 0; --i) {
            if (text[i - 1] == U'\n') {
                new_last = i;
                break;
            }
        }
        ctrl.set_insertion_point(new_last);
        return;
    }
    if (end < 0) {
        // The text is one line without a break; an empty one needs no removal.
        if (length > 0) ctrl.remove(0, length);
        ctrl.set_insertion_point(0);
        return;
    }
    // Takes the line with the break after it: "ab\ncd\nef" with the caret at 4 has start 3 and end
    // 5, and becomes "ab\nef" with the caret at 3.
    ctrl.remove(start, end + 1);
    ctrl.set_insertion_point(start);
}

bool handle_clear_line_key(const KeyPress& key, TextControl* ctrl,
                           const std::function<void(const std::string&)>& speak) {
    if (!is_clear_line_key(key) || ctrl == nullptr) return false;
    if (!ctrl->is_editable()) return true;
    clear_text_line(*ctrl);
    if (speak) speak(_("Line deleted"));
    return true;
}

KeyPassing pass_key_to_text_ctrl(const KeyPress& key, TextControl& ctrl, int key_code) {
    if (get_mapped_key_code(key) == key.key_code) return KeyPassing::to_control;
    const auto [from, to] = ctrl.selection();
    // Enter comes before the selection test because write_text replaces a selection itself.
    if (key_code == keys::RETURN) {
        ctrl.write_text(U"\n");
    } else if (from != to) {
        // Backspace and Delete both remove just the selection, whichever end is given first.
        ctrl.remove(std::min(from, to), std::max(from, to));
    } else if (key_code == keys::BACK) {
        const long ip = ctrl.insertion_point();
        if (ip > 0) ctrl.remove(ip - 1, ip);
    } else if (key_code == keys::DEL) {
        const long ip = ctrl.insertion_point();
        if (ip < ctrl.last_position()) ctrl.remove(ip, ip + 1);
    }
    return KeyPassing::done;
}

}  // namespace tolvan
