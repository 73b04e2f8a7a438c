/*
 * Looks up interface texts in the gettext catalog of the current language and falls back to the
 * English ids when there is none. One LanguageState, created on first use with Czech selected,
 * serves the whole process. A mutex guards the language name and the folder, while the catalog
 * sits in an atomic shared pointer, so translating does not wait for a language switch that is
 * reading a file.
 */
#include "language/lang.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "language/mo_catalog.h"
#include "language/program_dir.h"

namespace tolvan {

namespace {

constexpr std::string_view kDomain = "tolvan";

// The folders gettext tries for a code, most specific first. Only these
// codes ever become part of a path; any other code finds no catalog.
struct LookupNames {
    std::string_view code;
    std::array<std::string_view, 4> folders;
};
constexpr std::array<LookupNames, 4> kLookup{{
    {"cs", {"cs_CZ.ISO8859-2", "cs_CZ", "cs.ISO8859-2", "cs"}},
    {"en", {"en_US.ISO8859-1", "en_US", "en.ISO8859-1", "en"}},
    {"es", {"es_ES.ISO8859-1", "es_ES", "es.ISO8859-1", "es"}},
    {"sk", {"sk_SK.ISO8859-2", "sk_SK", "sk.ISO8859-2", "sk"}},
}};

class LanguageState {
public:
    // locale_dir_ has to be set in the initialiser list, since select in the body already searches
    // that folder.
    LanguageState() : locale_dir_((program_dir() / "locales").string()) {
        select("cs");
    }

    void select(std::string_view code) {
        // The lock is held until the new catalog is stored, so two switches at once cannot leave
        // the name of one language with the catalog of the other.
        std::lock_guard lock(mutex_);
        current_language_ = std::string(code);
        // Stays null when no catalog is found or loading fails. The null is stored too, so the
        // texts turn to the English ids rather than staying in the previous language, while
        // get_language still reports the requested code.
        std::shared_ptr<const MoCatalog> catalog;
        try {
            if (auto path = find_catalog(code)) catalog = std::make_shared<const MoCatalog>(MoCatalog::load_file(*path));
        } catch (const std::exception& e) {
            // The ids are English already, so a broken English catalog costs the user nothing and
            // is passed over. A catalog that does not exist gives no warning in any language.
            if (code != "en") warn(code, e.what());
        }
        // Readers keep the catalog they loaded alive; a new one is swapped in whole.
        translator_.store(std::move(catalog), std::memory_order_release);
    }

    std::shared_ptr<const MoCatalog> translator() const { return translator_.load(std::memory_order_acquire); }

    std::string language() {
        std::lock_guard lock(mutex_);
        return current_language_;
    }

    std::string locale_dir() {
        std::lock_guard lock(mutex_);
        return locale_dir_;
    }

    void set_locale_dir(std::string_view dir) {
        std::lock_guard lock(mutex_);
        locale_dir_ = std::string(dir);
    }

private:
    // Called with mutex_ held, so it reads locale_dir_ directly; locale_dir() would lock the same
    // mutex again. For "cs" the first try is cs_CZ.ISO8859-2/LC_MESSAGES/tolvan.mo, and the first
    // file that exists wins, even if it then fails to load.
    std::optional<std::string> find_catalog(std::string_view code) const {
        for (const LookupNames& names : kLookup) {
            if (names.code != code) continue;
            for (std::string_view folder : names.folders) {
                std::filesystem::path path = std::filesystem::path(locale_dir_) / std::string(folder) /
                                             "LC_MESSAGES" / (std::string(kDomain) + ".mo");
                std::error_code ec;
                if (std::filesystem::exists(path, ec)) return path.string();
            }
        }
        return std::nullopt;
    }

    // The text must not go through _(): the constructor can lead here while state() is still
    // initialising its static, and entering it again then is undefined behaviour.
    static void warn(std::string_view code, std::string_view error) {
        std::string line = "VAROVÁNÍ: Nepodařilo se načíst překlad pro jazyk '";
        line += code;
        line += "': ";
        line += error;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }

    std::mutex mutex_;
    std::string current_language_ = "cs";
    std::string locale_dir_;
    std::atomic<std::shared_ptr<const MoCatalog>> translator_;
};

LanguageState& state() {
    // Started on first use; never destroyed, so threads still translating
    // while the process exits find it intact.
    static LanguageState* s = new LanguageState;
    return *s;
}

}  // namespace

void set_language(std::string_view code) { state().select(code); }

std::string get_language() { return state().language(); }

std::string get_locale_dir() { return state().locale_dir(); }

void set_locale_dir_for_tests(std::string_view dir) { state().set_locale_dir(dir); }

std::string _(std::string_view message_id) {
    // The local pointer keeps this catalog alive until the returned string is built, even if
    // another thread switches the language meanwhile.
    if (auto catalog = state().translator())
        if (auto text = catalog->find(message_id)) return std::string(*text);
    return std::string(message_id);
}

std::string ngettext(std::string_view singular, std::string_view plural, long long n) {
    if (auto catalog = state().translator())
        if (auto text = catalog->find_plural(singular, static_cast<std::uint64_t>(n))) return std::string(*text);
    // The English rule for the fallback: 1 takes the singular, and any other count, 0 included,
    // the plural.
    return std::string(n == 1 ? singular : plural);
}

}  // namespace tolvan
