// LOAD, SAVE and DIR. SAVE writes the file itself (tokenized, or UTF-8
// program text for .txt); LOAD and DIR only ask the window. A running
// program may reach files only inside the programs folder; a line typed by
// the user may name any path.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/evaluators.h"
#include "engine/interpreter.h"
#include "engine/program_file_paths.h"
#include "language/atomic_file.h"
#include "language/basic_line.h"
#include "language/code_page_losses.h"
#include "language/errors.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace fs = std::filesystem;

namespace tolvan {
namespace {

// The name between the quotes of a string literal token's text.
std::string quoted_name(const std::string& text) {
    std::string inner = text.substr(1);
    if (!inner.empty() && inner.back() == '"') inner.pop_back();
    return inner;
}

// True when the name, taken relative to a folder, would end up outside it:
// an absolute name, or more ".." steps than folders before them.
bool leaves_folder(const std::string& name) {
    const std::string path = with_slashes(name);
    if (!path.empty() && path.front() == '/') return true;
    int depth = 0;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

// The folder that relative names start from: the programs folder, else the
// current folder.
fs::path base_folder_of(const std::optional<fs::path>& programs_folder) {
    if (programs_folder && !programs_folder->empty()) return *programs_folder;
    std::error_code ec;
    return fs::current_path(ec);
}

// True unless a file that LOAD with `name` would find lies, links resolved,
// outside the folder. Names are tried as the window tries them, with
// backslashes as written and as folder separators.
bool load_stays_inside(const fs::path& folder, const std::string& name) {
    for (const std::string& form : {name, with_slashes(name)}) {
        for (const std::string& candidate : load_candidates(form)) {
            if (place_in_folder(folder, candidate, false).reach != PlaceInFolder::Reach::inside) return false;
            std::error_code ec;
            if (fs::is_regular_file(folder / candidate, ec)) break;  // the one the window takes
        }
    }
    // A name matched without regard to letter case: the entry taken for it.
    const std::optional<fs::path> found = find_load_name(folder, name);
    return !found || place_in_folder(folder, *found, false).reach == PlaceInFolder::Reach::inside;
}

[[noreturn]] void save_error(const std::string& message) { throw BasicRuntimeError(message); }

std::string save_usage() {
    return _("Syntax error: SAVE command expects exactly one argument (e.g., SAVE \"program\" or SAVE A$).");
}

}  // namespace

void TolvanInterpreter::execute_load(std::span<const Token> args) {
    if (args.empty()) throw ValueError(_("Syntax error: LOAD requires an argument."));
    if (args.size() > 1)
        throw ValueError(_("Syntax error: LOAD command expects exactly one argument (e.g., LOAD \"game\" or LOAD ?)."));
    auto open_dialog = [&] {
        if (!open_file_dialog_callback) throw BasicRuntimeError(_("The LOAD ? function is not supported in this mode."));
        open_file_dialog_callback();
    };
    const std::string text = token_to_text(args[0]);
    if (text == "?") return open_dialog();
    if (text.empty() || text.front() != '"')
        throw ValueError(_("Syntax error: Filename must be in quotes (e.g., LOAD \"game\") or use LOAD ?."));
    const std::string name = quoted_name(text);
    if (name == "?") return open_dialog();
    if (name.empty()) throw ValueError(_("Syntax error: Missing filename."));
    if (has_control_character(name))
        throw ValueError(format_message(_("Invalid characters in filename: %s"),
                                        std::vector<MessageArg>{fs::path(with_slashes(name)).filename().string()}));
    if (run_loop_active() && (leaves_folder(name) || !load_stays_inside(base_folder_of(programs_folder), name)))
        throw ValueError(format_message(_("A running program can use files only inside the programs folder: %s"),
                                        std::vector<MessageArg>{name}));
    if (!load_file_callback)
        throw BasicRuntimeError(_("The LOAD \"filename\" function is not supported in this mode."));
    load_file_callback(name);
}

void TolvanInterpreter::execute_dir(std::span<const Token> args) {
    if (!args.empty()) throw ValueError(_("Syntax error: DIR command expects no arguments."));
    if (!open_file_dialog_callback) throw BasicRuntimeError(_("The DIR function is not supported in this mode."));
    open_file_dialog_callback();
}

void TolvanInterpreter::execute_save(std::span<const Token> args) {
    // ---- the name ----
    if (args.empty()) save_error(save_usage());
    std::string name_or_path;
    const std::string* first = token_text(args[0]);
    if (first && !first->empty() && first->front() == '"') {
        if (args.size() > 1) save_error(save_usage());
        const std::string inner = quoted_name(*first);
        name_or_path = std::string(strip_space(inner));
        if (name_or_path.empty() && !inner.empty()) {
            // A name of blanks stands for the string variable that last grew,
            // cut to the number of blanks.
            const std::size_t n = code_point_count(inner);
            if (last_extended_string_var_name) {
                const auto it = scalar_vars.find(*last_extended_string_var_name);
                if (it != scalar_vars.end()) {
                    if (const auto* s = std::get_if<std::string>(&it->second); s && code_point_count(*s) >= n)
                        name_or_path = first_code_points(strip_space(*s), n);
                }
            }
        }
    } else {
        BasicValue value;
        try {
            value = eval_expr_from_tokens(args);
        } catch (const BasicShutdown&) {
            throw;
        } catch (...) {
            save_error(_("Syntax error: Filename must be in quotes (e.g., SAVE \"program\") or a string variable "
                         "(e.g., SAVE A$)."));
        }
        // A whole number names the file by its digits (SAVE 5 writes 5.bas).
        std::string text;
        if (const auto* d = std::get_if<double>(&value); d && std::trunc(*d) == *d && std::fabs(*d) < 1e15)
            text = std::to_string(static_cast<std::int64_t>(*d));
        else
            text = to_text(value);
        name_or_path = std::string(strip_space(text));
    }
    if (name_or_path.empty()) save_error(_("Syntax error: Missing filename."));

    // ---- the program ----
    if (program_lines.empty() && sync_program_from_editor_callback) {
        try {
            sync_program_from_editor_callback();
        } catch (const BasicShutdown&) {
            throw;
        } catch (const std::exception& e) {
            save_error(format_message(_("Failed to synchronize program from editor: %s"),
                                      std::vector<MessageArg>{exception_text(e)}));
        }
    }
    if (program_lines.empty()) save_error(_("Program is empty or contains no numbered lines."));

    // ---- the path ----
    const std::string name = with_slashes(name_or_path);
    if (run_loop_active() && leaves_folder(name))
        save_error(format_message(_("A running program can use files only inside the programs folder: %s"),
                                  std::vector<MessageArg>{name_or_path}));
    const fs::path base_folder = base_folder_of(programs_folder);
    const fs::path given(name);
    std::string filename_path = (given.is_absolute() ? given : base_folder / given).lexically_normal().string();
    std::string final_component = fs::path(filename_path).filename().string();
    if (file_extension(final_component).empty()) {
        filename_path += ".bas";
        final_component += ".bas";
    }
    // Control characters anywhere: a NUL would cut the name short where the
    // system reads it, the others hide in listings and speech.
    if (final_component.find_first_of("<>:|?*\"") != std::string::npos || has_control_character(name))
        save_error(format_message(_("Invalid characters in filename: %s"), std::vector<MessageArg>{final_component}));
    // A running program writes only inside the real programs folder, to the
    // place found with links resolved, and without following links again.
    fs::path write_path = filename_path;
    bool follow_links = true;
    if (run_loop_active()) {
        const fs::path below = fs::path(filename_path).lexically_relative(base_folder.lexically_normal());
        const PlaceInFolder place = place_in_folder(base_folder, below, true);
        if (place.reach == PlaceInFolder::Reach::outside)
            save_error(format_message(_("A running program can use files only inside the programs folder: %s"),
                                      std::vector<MessageArg>{name_or_path}));
        if (place.reach == PlaceInFolder::Reach::cannot_create)
            save_error(format_message(_("Failed to create target directory: %s"),
                                      std::vector<MessageArg>{system_error_text(place.error) + ": '" + place.path.string() + "'"}));
        write_path = place.path;
        follow_links = false;
    }
    const fs::path target_dir = fs::path(filename_path).parent_path();
    if (follow_links && !target_dir.empty()) {
        std::error_code ec;
        if (!fs::exists(target_dir, ec)) {
            fs::create_directories(target_dir, ec);
            if (ec)
                save_error(format_message(_("Failed to create target directory: %s"),
                                          std::vector<MessageArg>{system_error_text(ec) + ": '" + target_dir.string() + "'"}));
        }
    }

    // ---- the bytes ----
    std::string bytes;
    if (is_program_text_file_name(final_component)) {
        for (const auto& entry : program_lines) {
            bytes += entry.second.to_text();
            bytes.push_back('\n');
        }
        bytes = with_crlf_line_ends(bytes);
    } else {
        // The code page has no Ñ, ¿ or ¡: the user decides before they become "?".
        const std::vector<LineLetterLoss> losses = code_page_losses(program_lines);
        if (!losses.empty()) {
            const std::string described = describe_code_page_losses(losses);
            // A running program cannot be asked: it is told, and nothing is written.
            if (run_loop_active() || !confirm_code_page_losses_callback)
                save_error(format_message(_("File '%s' was not saved: a .bas file cannot hold these letters: %s. "
                                            "A .txt file keeps every letter."),
                                          std::vector<MessageArg>{final_component, described}));
            if (!confirm_code_page_losses_callback(described)) {
                output_message(_("Cancelled"));
                return;
            }
        }
        bytes = serialize_program();
    }

    try {
        write_file_atomically(write_path, bytes, follow_links ? LinkAtTarget::follow : LinkAtTarget::replace);
    } catch (const std::system_error& e) {
        save_error(format_message(_("Cannot save file: %s"), std::vector<MessageArg>{exception_text(e)}));
    }
    output_message(format_message(_("File '%s' saved."), std::vector<MessageArg>{final_component}));
    if (program_saved_callback) {
        try {
            program_saved_callback(filename_path);
        } catch (const BasicShutdown&) {
            throw;
        } catch (...) {
        }
    }
}

}  // namespace tolvan
