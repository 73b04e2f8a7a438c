/*
 * Reads a folder, keeps its program files and returns them in sorted order. list_program_files
 * gathers entries, hands their display names to file_sort_order, and moves the entries into the
 * order of the returned indices. Sorting rests on byte-string keys, made by an ICU collator or by
 * an ASCII fold when there is none. Keys of the two kinds must not be mixed in one sort, so one
 * collator choice serves the whole list.
 */
#include "dialogs/logic/program_listing.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <system_error>

#include "window/logic/platform_helpers.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace fs = std::filesystem;

namespace {

// Only the name's tail is lower-cased, so `suffix` must be given in lower case.
bool ends_with_ascii_nocase(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// NFKD with every character outside ASCII dropped, lower-cased: "Čas.bas"
// folds to "cas.bas", a Cyrillic name to its extension alone.
std::string ascii_fold(std::string_view name) {
    // The normalizer instance belongs to ICU and is not deleted here.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    icu::UnicodeString decomposed = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(),
                                                                                   static_cast<int32_t>(name.size())));
    // If ICU cannot normalize, the undecomposed text is folded instead. Accented letters then
    // vanish whole: "Čas" gives "as" and not "cas".
    if (U_SUCCESS(status) && nfkd) {
        icu::UnicodeString normalized = nfkd->normalize(decomposed, status);
        if (U_SUCCESS(status)) decomposed = normalized;
    }
    std::string fold;
    fold.reserve(static_cast<std::size_t>(decomposed.length()));
    for (int32_t i = 0; i < decomposed.length(); ++i) {
        const char16_t unit = decomposed.charAt(i);
        // NFKD has split "Č" into "C" and a combining mark, so only the mark is dropped here.
        // Surrogate halves are above 0x80 as well, which is why single units can be walked without
        // pairing them.
        if (unit >= 0x80) continue;
        char c = static_cast<char>(unit);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        fold += c;
    }
    return fold;
}

std::string describe_error(const std::error_code& ec, const fs::path& folder) {
    return system_error_text(ec) + ": " + displayable_file_name(folder.native());
}

}  // namespace

bool is_program_file_name(std::string_view name) {
    return ends_with_ascii_nocase(name, ".bas") || ends_with_ascii_nocase(name, ".txt");
}

std::string displayable_file_name(std::string_view bytes) { return to_valid_utf8(bytes); }

std::unique_ptr<icu::Collator> file_sort_collator() {
    return CZECH_LOCALE_OK() ? make_collator() : nullptr;
}

std::string file_sort_key(std::string_view name, const icu::Collator* collator) {
    if (collator) {
        const icu::UnicodeString text =
            icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
        // The 64 bytes are a first guess. getSortKey returns the full length needed even when the
        // key does not fit, so one retry with that size is enough.
        std::string key(64, '\0');
        int32_t length = collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()),
                                              static_cast<int32_t>(key.size()));
        if (length > static_cast<int32_t>(key.size())) {
            key.resize(static_cast<std::size_t>(length));
            length = collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), length);
        }
        // The length counts the closing zero byte, which every key shares.
        key.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
        return key;
    }
    std::string key = ascii_fold(name);
    // The zero byte sorts below the other characters, so a fold comes before any longer fold that
    // starts with it. "cas.bas" and "čas.bas" share the fold "cas.bas"; the part after the zero
    // then decides, and byte 0x63 puts "cas.bas" ahead of 0xC4.
    key += '\0';
    key += to_lower(name);
    return key;
}

std::vector<std::size_t> file_sort_order(const std::vector<std::string>& names) {
    // The temporary collator lives until the end of this full expression, so the raw pointer stays
    // valid during the call.
    return file_sort_order(names, file_sort_collator().get());
}

std::vector<std::size_t> file_sort_order(const std::vector<std::string>& names, const icu::Collator* collator) {
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(file_sort_key(name, collator));
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Names with equal keys keep the order in which they were passed in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

ProgramListing list_program_files(const fs::path& folder) {
    ProgramListing listing;
    std::vector<ProgramFile> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            listing.error = format_message(_("Error reading the program directory: %s"),
                                           std::vector<MessageArg>{describe_error(ec, folder)});
        return listing;
    }
    while (it != fs::directory_iterator()) {
        const fs::path name = it->path().filename();
        // A separate error code keeps a failed look at one entry from being taken for a failure of
        // the directory walk.
        std::error_code status_ec;
        // Follows links; a broken link or an unreadable entry is no file.
        if (is_program_file_name(name.native()) && fs::is_regular_file(it->path(), status_ec))
            found.push_back({displayable_file_name(name.native()), name});
        // The increment reports through `ec` instead of throwing, and the check after the loop
        // reads it.
        if (it.increment(ec); ec) break;
    }
    // A walk that breaks off returns the error with `files` still empty, not a partial list.
    if (ec) {
        listing.error = format_message(_("Error reading the program directory: %s"),
                                       std::vector<MessageArg>{describe_error(ec, folder)});
        return listing;
    }
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const ProgramFile& file : found) names.push_back(file.display_name);
    // The order comes from copies of the display names, so moving entries out of `found` does not
    // disturb it, and each index is used once.
    for (std::size_t index : file_sort_order(names)) listing.files.push_back(std::move(found[index]));
    return listing;
}

}  // namespace tolvan
