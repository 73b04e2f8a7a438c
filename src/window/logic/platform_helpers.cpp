/*
 * Finds files in the program folder, names the application in the interface language and settles
 * which ICU collation sorts names. The collation is settled in steps: init_czech_locale_for_sort
 * walks the candidate ids, keeps the first that make_collator_for accepts and stores it under a
 * mutex, and make_collator later builds a new collator from the stored id. Until then the id is
 * empty and make_collator returns nullptr. The CZECH_LOCALE_OK flag is separate state that the
 * choice does not update, so the start-up must pass the result on through set_czech_locale_ok.
 */
#include "window/logic/platform_helpers.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "language/lang.h"
#include "language/program_dir.h"
#include "platform/user_dirs.h"

namespace tolvan {

namespace fs = std::filesystem;

namespace {

// Hand-written for ASCII because isalpha and tolower follow the C library's current locale and are
// undefined for negative char values.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Guards chosen_collation_locale, a string that one thread may replace while another copies it;
// the flag below is atomic and needs no lock.
std::mutex collation_mutex;
std::string chosen_collation_locale;
std::atomic<bool> czech_locale_ok{false};

// The first of LC_ALL, LC_COLLATE, LANG that is set and non-empty decides
// the collation locale, as the C library would.
std::string user_collation_locale_name() {
    for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    return {};
}

}  // namespace

fs::path get_app_path(const fs::path& relative) { return program_dir() / relative; }

fs::path get_base_config_dir() { return base_config_dir(); }

std::string get_app_name() {
    const std::string lang = get_language();
    if (lang == "cs") return "Překladač Tolvan Basicu";
    if (lang == "es") return "Traductor Tolvan Basic";
    if (lang == "sk") return "Prekladač Tolvan Basicu";
    return "Tolvan Basic Interpreter";
}

fs::path get_language_file_path(std::string_view base_name, std::string_view lang, std::string_view extension) {
    const bool known = lang == "cs" || lang == "en" || lang == "es" || lang == "sk";
    auto file_for = [&](std::string_view code) {
        std::string name(base_name);
        name.append("_").append(code).append(".").append(extension);
        return get_app_path(name);
    };
    // An unknown code such as "de" becomes "cs" here, so the fallback below then checks the same
    // path once more.
    fs::path lang_specific = file_for(known ? lang : "cs");
    std::error_code ec;
    // The error_code overload makes a failed check count as a missing file instead of throwing.
    if (fs::exists(lang_specific, ec)) return lang_specific;
    fs::path fallback = file_for("cs");
    if (fs::exists(fallback, ec)) return fallback;
    // Neither file exists: the path of the language asked for is returned, so the caller's error
    // names that file.
    return lang_specific;
}

std::string icu_locale_from_posix(std::string_view name) {
    std::size_t pos = 0;
    while (pos < name.size() && is_ascii_letter(name[pos])) ++pos;
    // "C" stops after one letter and "POSIX" or "czech" after five, so none of them passes as a
    // language code.
    if (pos < 2 || pos > 3) return {};  // also C and POSIX
    std::string id;
    for (char c : name.substr(0, pos)) id += ascii_lower(c);
    if (pos < name.size() && (name[pos] == '_' || name[pos] == '-')) {
        std::size_t start = ++pos;
        while (pos < name.size() && (is_ascii_letter(name[pos]) || is_ascii_digit(name[pos]))) ++pos;
        std::string_view region = name.substr(start, pos - start);
        const bool letters = region.size() == 2 && is_ascii_letter(region[0]) && is_ascii_letter(region[1]);
        const bool digits = region.size() == 3 && is_ascii_digit(region[0]) && is_ascii_digit(region[1]) &&
                            is_ascii_digit(region[2]);
        // The region must be two letters or three digits: "sr_Latn" and a bare "cs_" are both
        // refused here.
        if (!letters && !digits) return {};
        id += '_';
        for (char c : region) id += ascii_upper(c);
    }
    // The code set and a modifier (@euro) do not change the collation.
    if (pos < name.size() && name[pos] != '.' && name[pos] != '@') return {};
    // "CS-cz.utf8" arrives here as "cs_CZ": language lowered, either separator written as an
    // underscore, region raised, the rest ignored.
    return id;
}

std::vector<std::string> collation_locale_candidates() {
    std::vector<std::string> candidates;
    if (std::string user = icu_locale_from_posix(user_collation_locale_name()); !user.empty())
        candidates.push_back(user);
    // The Czech names of the C libraries (cs_CZ.UTF-8, cs_CZ.utf8, cs_CZ,
    // cs-CZ, Czech_Czech Republic.1250, Czech_Czechia.1250, czech) are two
    // ICU locales.
    for (const char* czech : {"cs_CZ", "cs"})
        if (candidates.empty() || candidates.front() != czech) candidates.emplace_back(czech);
    // The comparison with the front keeps the user's locale from being listed twice: "de_DE" gives
    // de_DE, cs_CZ, cs, while "cs" gives cs, cs_CZ.
    return candidates;
}

bool init_czech_locale_for_sort() {
    std::string chosen;
    try {
        for (const std::string& candidate : collation_locale_candidates())
            if (make_collator_for(candidate)) {
                chosen = candidate;
                break;
            }
    } catch (...) {
        // An exception during the search counts as no locale found; the empty id is still stored
        // below and replaces an earlier choice.
        chosen.clear();
    }
    // Taken only now, so that the slow ICU probing does not hold up readers of the chosen id.
    std::lock_guard lock(collation_mutex);
    chosen_collation_locale = chosen;
    return !chosen.empty();
}

std::unique_ptr<icu::Collator> make_collator_for(const std::string& locale_id) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(locale_id.c_str()), status));
    if (U_FAILURE(status) || !collator) return nullptr;
    // ICU hands out the root collation for a locale it does not know.
    UErrorCode locale_status = U_ZERO_ERROR;
    const std::string valid = collator->getLocale(ULOC_VALID_LOCALE, locale_status).getName();
    // Either spelling of the root locale means ICU has no rules of its own for this id, so the
    // next candidate gets its turn.
    if (U_FAILURE(locale_status) || valid.empty() || valid == "root") return nullptr;
    return collator;
}

std::string collation_locale() {
    std::lock_guard lock(collation_mutex);
    return chosen_collation_locale;
}

std::unique_ptr<icu::Collator> make_collator() {
    // Works on a copy taken under the lock, so the collator is built without holding it. The root
    // test is not repeated, since only ids that passed it are stored.
    const std::string locale_id = collation_locale();
    if (locale_id.empty()) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(locale_id.c_str()), status));
    if (U_FAILURE(status)) return nullptr;
    return collator;
}

bool CZECH_LOCALE_OK() { return czech_locale_ok.load(); }

void set_czech_locale_ok(bool ok) { czech_locale_ok.store(ok); }

}  // namespace tolvan
