#pragma once
// Where the application's files lie, what it is called in the interface
// language, and which collation serves sorting names.
#include <unicode/coll.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// `relative` joined to the program folder; not checked for existence.
std::filesystem::path get_app_path(const std::filesystem::path& relative);

// The per-user data folder, created when missing (throws UserDirsError).
std::filesystem::path get_base_config_dir();

// The application's name in the interface language now active; shown and
// spoken as it is, not a message id.
std::string get_app_name();

// <base_name>_<lang>.<extension> in the program folder; when it is missing,
// the Czech file when that exists; else the first path. A code other than
// cs, en, es or sk is read as cs, so it never becomes part of a path.
std::filesystem::path get_language_file_path(std::string_view base_name, std::string_view lang,
                                             std::string_view extension = "json");

// The ICU locale id a POSIX locale name stands for ("cs_CZ.UTF-8" is
// "cs_CZ"); empty for C, POSIX and anything that is no locale name.
std::string icu_locale_from_posix(std::string_view name);

// The ICU locale ids tried for collation, in order: the user's collation
// locale (LC_ALL, LC_COLLATE, LANG) unless it is C or POSIX, then Czech.
std::vector<std::string> collation_locale_candidates();

// Chooses the first candidate for which ICU has a collator of its own (the
// root collation does not count) and keeps it for collators made later.
// Never touches the C library's locale. True when one was found.
bool init_czech_locale_for_sort();

// The locale chosen by init_czech_locale_for_sort; empty when none.
std::string collation_locale();

// A collator for the chosen locale; nullptr when none was chosen or ICU
// fails. Each caller gets its own (collators are not shared across threads).
std::unique_ptr<icu::Collator> make_collator();

// A collator of ICU's own for `locale_id` ("cs"); nullptr when ICU knows
// only the root collation for it or fails.
std::unique_ptr<icu::Collator> make_collator_for(const std::string& locale_id);

// Set once by the start-up from init_czech_locale_for_sort; read by the
// sorting of file and catalog lists.
bool CZECH_LOCALE_OK();
void set_czech_locale_ok(bool ok);

}  // namespace tolvan
