#pragma once
// The version rule of the update check: which version texts are valid, the
// key a version sorts by, and the choice between the beta and the stable
// candidate. A hand-written scanner (network text never meets std::regex),
// numbers kept as digit strings so that no length overflows.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// The key a version sorts by: its numeric parts (at least three, a missing
// one being 0), then is_stable (1 plain, 0 beta), then beta_num. Numbers are
// decimal digit strings without leading zeros ("0" for zero).
struct VersionKey {
    std::vector<std::string> numbers;
    bool is_stable = true;
    std::string beta_num = "0";
};

// The text without leading and trailing white space (ASCII blanks, tabs,
// line ends and the separators 0x1C..0x1F); a byte-order mark is kept.
std::string_view strip_version_text(std::string_view text);

// True when the stripped text is one or more ASCII digits, any number of
// groups of a dot and digits, and optionally "beta" in any letter case
// followed by digits, and nothing else.
bool is_valid_version(std::string_view text);

// The key of a stripped text; none (the empty key) when a numeric part is
// not a whole number. Meant for texts that passed is_valid_version.
std::optional<VersionKey> parse_ver(std::string_view text);

// -1, 0 or 1. The keys' numeric parts are compared at one length, the
// shorter padded with zeros, so 2.0.0.0 equals 2.0 (left as they are, the
// longer key's extra part would meet the shorter one's is_stable).
int compare_versions(const VersionKey& left, const VersionKey& right);
inline bool is_newer(const VersionKey& left, const VersionKey& right) { return compare_versions(left, right) > 0; }

enum class Channel { stable, beta };

// Which file the candidate came from; none: no update.
std::optional<Channel> choose_candidate(const VersionKey& running, const VersionKey& stable,
                                        const std::optional<VersionKey>& beta);

// Only the setting's exact value "beta" reads the beta file.
inline bool reads_beta_file(std::string_view update_channel) { return update_channel == "beta"; }

}  // namespace tolvan
