/*
 * Turns the catalog body into records: the bytes are made valid UTF-8, parsed into a JSON tree
 * under a nesting limit, and the top-level array is walked, with the fields of each accepted
 * element copied out. Fields become plain strings whatever JSON type they had, and the records own
 * their text, so the tree can go when parse_catalog returns.
 */
#include "online/logic/catalog_json.h"

#include <charconv>
#include <cstdint>
#include <variant>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"
#include "json/json_reader.h"

namespace tolvan {
namespace {

template <class Number>
std::string digits(Number n) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 are enough.
    // to_chars writes no terminating null, which is why the string is built up to `end`.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// A value's text: a text as it is, an integer as its digits, anything else
// as compact JSON; empty for what the catalog counts as empty.
std::string field_text(const JsonValue& v) {
    if (!json_is_set(v)) return {};
    switch (v.type()) {
        case JsonValue::value_t::string: return v.get<std::string>();
        case JsonValue::value_t::number_integer: return digits(v.get<std::int64_t>());
        case JsonValue::value_t::number_unsigned: return digits(v.get<std::uint64_t>());
        default: return v.dump();
    }
}

// A year of zero (0, 0.0, false) stays "0": it reads "unknown year", while
// a missing or empty year leaves the column blank.
std::string year_text(const JsonValue& v) {
    if (v.is_boolean() || v.is_number()) {
        if (!json_is_set(v)) return "0";
    }
    return field_text(v);
}

std::string member_text(const JsonValue& element, const char* key) {
    const auto it = element.find(key);
    return it == element.end() ? std::string() : field_text(*it);
}

CatalogRecord make_record(const JsonValue& element) {
    CatalogRecord record;
    record.name = member_text(element, "name");
    record.author = member_text(element, "author");
    // The year does not go through member_text, because that would turn a zero into the empty text
    // before year_text could keep it as "0".
    if (const auto year = element.find("year"); year != element.end()) record.year = year_text(*year);
    record.url = member_text(element, "url");
    // The converted text is tested, not the key: "url": null beside "file": "a.bas" gives "a.bas".
    if (record.url.empty()) record.url = member_text(element, "file");
    record.instructions = member_text(element, "instructions");
    return record;
}

bool accepted(const JsonValue& element) {
    // is_object comes first, so the keys are looked up in objects only. An element such as
    // {"name": null, "file": ""} passes and becomes a record of empty texts.
    return element.is_object() && element.contains("name") && (element.contains("url") || element.contains("file"));
}

}  // namespace

std::string catalog_loading_error(const std::string& description) {
    return format_message(_("Error loading the catalog: %s"), std::vector<MessageArg>{description});
}

std::string catalog_text(std::string_view body) { return to_valid_utf8(body); }

CatalogLoad parse_catalog(std::string_view body, const std::atomic<bool>* cancel) {
    CatalogLoad load;
    const auto cancelled = [&] { return cancel && cancel->load(std::memory_order_relaxed); };
    std::variant<JsonValue, std::string> parsed = read_json_text(catalog_text(body), CATALOG_MAX_NESTING, cancel);
    // Tested before the parse result is looked at, so a cancel wins over any reason the reader
    // gave.
    if (cancelled()) {
        load.error.emplace();
        return load;
    }
    if (const auto* reason = std::get_if<std::string>(&parsed)) {
        load.error = catalog_loading_error(*reason);
        return load;
    }
    const JsonValue& top = std::get<JsonValue>(parsed);
    if (!top.is_array()) return load;
    for (const JsonValue& element : top) {
        if (cancelled()) {
            // Records built so far are dropped, so that a failure does not carry part of a list.
            load.records.clear();
            load.error.emplace();
            return load;
        }
        if (accepted(element)) load.records.push_back(make_record(element));
    }
    return load;
}

}  // namespace tolvan
