// The variable list (Ctrl+Shift+P) and the value edits made from it. The
// command refuses while anything drives the interpreter, and no run can
// start while its modal dialogs are open, so the variables are read and
// written here while no interpreter thread uses them.
#include <wx/textctrl.h>

#include "window/window_services.h"
#include "dialogs/line_entry_dialog.h"
#include "dialogs/variable_list_dialog.h"
#include "editor/debugger.h"
#include "editor/logic/variable_edit_texts.h"
#include "engine/interpreter.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

// The list's closing key has been handled by then.
constexpr int kModeSpeechDelayMs = 50;

}  // namespace

void Debugger::return_from_list() {
    if (host_->editor_mode_active()) editor_.SetFocus();
    else host_->focus_input_field();
    window_.post_delayed(kModeSpeechDelayMs, [this] { host_->announce_current_mode(); });
}

void Debugger::on_show_variable_list() {
    if (refused_while_busy()) return;
    long index = 0;
    bool announce_title = true;
    std::optional<std::string> message;
    while (true) {
        std::optional<VariableEntry> request;
        {
            VariableListDialog dialog(window_.window(), host_->interpreter(), index, announce_title, message);
            const int code = dialog.ShowModal();
            index = dialog.selected_index;
            if (code == wxID_OK) request = dialog.edit_request;
        }
        if (!request) {
            return_from_list();
            return;
        }
        message = edit_variable_value(request->key, request->kind);
        announce_title = false;
    }
}

std::optional<std::string> Debugger::edit_variable_value(const std::string& key, const std::string& kind) {
    TolvanInterpreter& interpreter = host_->interpreter();
    const bool is_string = key.ends_with('$');
    std::string name = key;
    BasicValue current;
    std::vector<std::int64_t> indices;
    const bool element = kind == "array";
    if (element) {
        const auto found = interpreter.array_vars.find(key);
        if (found == interpreter.array_vars.end()) return std::string(_("Array is not defined."));
        const std::optional<std::string> typed =
            ask_variable_input(array_indices_prompt(key, found->second), "", make_indices_validator(interpreter, key));
        if (!typed) return std::nullopt;
        indices = interpreter.parse_array_indices(key, *typed);
        name = array_element_name(key, indices);
        current = found->second.get_value(indices);
    } else {
        current = interpreter.get_scalar_value(key);
    }
    const std::optional<std::string> typed =
        ask_variable_input(variable_value_prompt(name), variable_initial_text(current), make_value_validator(is_string));
    if (!typed) return std::nullopt;
    try {
        BasicValue value = TolvanInterpreter::parse_debug_value(is_string, *typed);
        if (element) interpreter.store_edited_element(key, indices, std::move(value));
        else interpreter.store_edited_scalar(key, std::move(value));
    } catch (const BasicError& error) {
        // A text past the length or storage limits: the list says why.
        return std::string(error.message());
    }
    return std::nullopt;
}

std::optional<std::string> Debugger::ask_variable_input(const std::string& prompt, const std::string& initial_text,
                                                        LineEntryValidator validator) {
    SearchTextDialog dialog(window_.window(), initial_text, "value", std::nullopt, std::nullopt, prompt,
                            std::move(validator));
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.get_text();
}

}  // namespace tolvan
