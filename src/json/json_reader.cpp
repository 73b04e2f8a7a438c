#include "json/json_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// Where the nesting first goes deeper than `max_nesting`.
std::optional<std::size_t> too_deep_at(std::string_view text, int max_nesting) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > max_nesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Builds the tree bottom-up: each open object collects its members in text
// order and finds a repeated key through a hash index (built once it has a
// few keys), so no key is looked up in the ordered container. A repeated
// key keeps its first place and takes the last value, as nlohmann's own
// builder and Python's reader do.
class LinearBuilder {
public:
    LinearBuilder(JsonValue& result, bool throw_errors, const std::atomic<bool>* cancel)
        : result_(result), throw_errors_(throw_errors), cancel_(cancel) {}

    bool null() { return value(JsonValue(nullptr)); }
    bool boolean(bool v) { return value(JsonValue(v)); }
    bool number_integer(JsonValue::number_integer_t v) { return value(JsonValue(v)); }
    bool number_unsigned(JsonValue::number_unsigned_t v) { return value(JsonValue(v)); }
    bool number_float(JsonValue::number_float_t v, const std::string&) { return value(JsonValue(v)); }
    bool string(std::string& v) { return value(JsonValue(std::move(v))); }
    bool binary(JsonValue::binary_t& v) { return value(JsonValue::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool key(std::string& k) {
        frames_[depth_ - 1].take_key(std::move(k));
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // `position` counts the bytes read, the failing one included.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& last_token, const Exception& ex) {
        if (throw_errors_) throw ex;
        // Such a number fails once read whole: its first byte is the place.
        if constexpr (std::is_base_of_v<nlohmann::json::out_of_range, Exception>)
            failed_at = position - std::min(position, last_token.size());
        else
            failed_at = position > 0 ? position - 1 : 0;
        return false;
    }

    // The byte (from 0) where reading failed.
    std::size_t failed_at = 0;
    bool cancelled = false;

private:
    // Below this many keys a repeated key is found by a scan of the keys.
    static constexpr std::size_t INDEX_FROM = 8;

    struct Frame {
        bool is_object = false;
        std::vector<std::string> keys;
        std::vector<JsonValue> values;
        std::unordered_map<std::string, std::size_t> index;
        // Where the next value of an object goes.
        std::size_t slot = 0;

        void take_key(std::string&& k) {
            if (const auto found = find(k)) {
                slot = *found;
                return;
            }
            slot = keys.size();
            if (!index.empty() || keys.size() + 1 >= INDEX_FROM) {
                if (index.empty())
                    for (std::size_t i = 0; i < keys.size(); ++i) index.emplace(keys[i], i);
                index.emplace(k, slot);
            }
            keys.push_back(std::move(k));
            values.emplace_back();
        }
        std::optional<std::size_t> find(const std::string& k) const {
            if (!index.empty()) {
                const auto it = index.find(k);
                return it == index.end() ? std::nullopt : std::optional<std::size_t>(it->second);
            }
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (keys[i] == k) return i;
            return std::nullopt;
        }
        void add(JsonValue&& v) {
            if (is_object) values[slot] = std::move(v);
            else values.push_back(std::move(v));
        }
        JsonValue take() {
            JsonValue made(is_object ? JsonValue::value_t::object : JsonValue::value_t::array);
            if (is_object) {
                auto& members = static_cast<JsonValue::object_t::Container&>(made.get_ref<JsonValue::object_t&>());
                members.reserve(keys.size());
                for (std::size_t i = 0; i < keys.size(); ++i) members.emplace_back(std::move(keys[i]), std::move(values[i]));
            } else {
                made.get_ref<JsonValue::array_t&>() = std::move(values);
            }
            keys.clear();
            values.clear();
            // Dropped, not cleared: clearing costs its bucket count each time.
            if (!index.empty()) index = {};
            return made;
        }
    };

    bool open(bool is_object) {
        // Frames are kept for reuse, so a list of many small objects does
        // not allocate their vectors anew each time.
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.is_object = is_object;
        frame.slot = 0;
        return go_on();
    }
    bool close() {
        JsonValue made = frames_[depth_ - 1].take();
        --depth_;
        return value(std::move(made));
    }
    bool value(JsonValue&& v) {
        if (depth_ == 0) result_ = std::move(v);
        else frames_[depth_ - 1].add(std::move(v));
        return go_on();
    }
    // Looks at the cancel flag every few thousand values: a few
    // milliseconds of work at most.
    bool go_on() {
        if (!cancel_ || (++values_ & 0xFFF) != 0) return true;
        if (!cancel_->load(std::memory_order_relaxed)) return true;
        cancelled = true;
        return false;
    }

    JsonValue& result_;
    bool throw_errors_;
    const std::atomic<bool>* cancel_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::size_t values_ = 0;
};

}  // namespace

std::string json_error_at(std::string_view text, std::size_t offset) {
    std::int64_t line = 1;
    std::int64_t column = 1;
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < offset && pos < text.size() && next_code_point(text, pos, cp)) {
        if (cp == U'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return format_message(_("The file is not valid JSON (line %(line)d, column %(column)d)."),
                          NamedArgs{{"line", line}, {"column", column}});
}

std::variant<JsonValue, std::string> read_json_text(std::string_view text, int max_nesting,
                                                    const std::atomic<bool>* cancel) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) return json_error_at(text, 0);
    if (text.find('\0') != std::string_view::npos) return _("The file holds a NUL byte, which is not JSON text.");
    if (auto deep = too_deep_at(text, max_nesting)) return json_error_at(text, *deep);
    JsonValue parsed;
    LinearBuilder builder(parsed, /*throw_errors=*/false, cancel);
    if (!JsonValue::sax_parse(text.begin(), text.end(), &builder)) {
        if (builder.cancelled) return std::string();
        return json_error_at(text, builder.failed_at);
    }
    return parsed;
}

JsonValue parse_json(std::string_view text) {
    JsonValue parsed;
    LinearBuilder builder(parsed, /*throw_errors=*/true, nullptr);
    JsonValue::sax_parse(text.begin(), text.end(), &builder);
    return parsed;
}

void append_member(JsonValue& object, std::string key, JsonValue value) {
    auto& members = static_cast<JsonValue::object_t::Container&>(object.get_ref<JsonValue::object_t&>());
    members.emplace_back(std::move(key), std::move(value));
}

bool json_is_set(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::value_t::boolean: return v.get<bool>();
        case JsonValue::value_t::number_integer: return v.get<std::int64_t>() != 0;
        case JsonValue::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
        case JsonValue::value_t::number_float: return v.get<double>() != 0.0;
        case JsonValue::value_t::string: return !v.get_ref<const std::string&>().empty();
        case JsonValue::value_t::array:
        case JsonValue::value_t::object: return !v.empty();
        default: return false;
    }
}

}  // namespace tolvan
