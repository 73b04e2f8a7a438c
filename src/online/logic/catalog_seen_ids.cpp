/*
 * Finds the programs that are new since the stored identities were written and words a message
 * about them. A record is known by its trimmed address, or by its trimmed name when it has no
 * address. The check returns the message together with the identities of the current catalog
 * alone, so one that has left the catalog is not carried over.
 */
#include "online/logic/catalog_seen_ids.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "window/logic/blank_chars.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "json/json_reader.h"

namespace tolvan {

std::string record_identity(const CatalogRecord& record) {
    std::string_view id = strip_blanks(record.url);
    if (id.empty()) id = strip_blanks(record.name);
    return std::string(id);
}

std::vector<std::string> stored_seen_ids(const Settings& settings) {
    std::vector<std::string> ids;
    const auto it = settings.find(CATALOG_SEEN_IDS_KEY);
    if (it == settings.end() || !it->is_array()) return ids;
    for (const JsonValue& element : *it) {
        // An empty element kept here would make the known set non-empty, and a catalog with no
        // real history would be announced as all new.
        if (!json_is_set(element)) continue;
        ids.push_back(element.is_string() ? element.get<std::string>() : element.dump());
    }
    return ids;
}

std::string new_items_message(const std::vector<std::string>& names) {
    const auto count = static_cast<std::int64_t>(names.size());
    if (count == 0) return {};
    if (count == 1)
        return format_message(_("1 new program was added to the catalog: %(name)s."), NamedArgs{{"name", names[0]}});
    std::string joined;
    // Joins all but the last name: A, B and C give "A, B" here, and the next line adds "and C" in
    // the user's language.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) joined += (i ? ", " : "") + names[i];
    joined += " " + _("and") + " " + names.back();
    const std::string text = count <= 4 ? _("%(count)d new programs were added to the catalog: %(names)s.")
                                        : _("A total of %(count)d new programs were added to the catalog: %(names)s.");
    return format_message(text, NamedArgs{{"count", count}, {"names", joined}});
}

NewItemsCheck check_new_catalog_items(const std::vector<CatalogRecord>& records,
                                      const std::vector<std::string>& stored) {
    std::vector<std::string> identities;
    identities.reserve(records.size());
    for (const CatalogRecord& record : records) identities.push_back(record_identity(record));
    // The set removes duplicates and sorts, so seen_ids comes out in byte order, not in the
    // catalog's order.
    const std::set<std::string> current(identities.begin(), identities.end());
    NewItemsCheck check;
    for (const std::string& id : current)
        if (!id.empty()) check.seen_ids.push_back(id);
    const std::set<std::string> known(stored.begin(), stored.end());
    // With nothing stored every program would count as new, so the identities are returned without
    // a message.
    if (known.empty()) return check;

    std::vector<std::string> names;
    std::vector<std::string> new_ids;
    std::set<std::string> listed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& id = identities[i];
        if (id.empty() || known.count(id)) continue;
        if (listed.insert(id).second) new_ids.push_back(id);
        // Names are gathered per record and identities once each, so two new records sharing an
        // address contribute both their names.
        if (std::string_view name = strip_blanks(records[i].name); !name.empty()) names.emplace_back(name);
    }
    if (new_ids.empty()) return check;
    // The identities stand in for the names only when no new record has a name that is more than
    // blanks.
    check.message = new_items_message(names.empty() ? new_ids : names);
    return check;
}

}  // namespace tolvan
