// Watched variables: changes are merged per element and announced in one
// text once they settle (a quiet time after the last change, or a longest
// delay after the first), or at once when the run pauses, asks for input or
// ends.
#include <algorithm>
#include <chrono>
#include <iterator>

#include "engine/interpreter.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/token_tables.h"

namespace tolvan {

namespace {

// Tells an array's group from a scalar's by the ending that watch_key adds.
bool ends_with_parens(const std::string& key) { return key.size() >= 2 && key.ends_with("()"); }

// Numbers compare by value (0 equals 0.0); a number never equals a text.
bool same_value(const std::optional<BasicValue>& old_value, const BasicValue& new_value) {
    // No old value counts as a change, so the first value is announced.
    if (!old_value) return false;
    const BasicValue& a = *old_value;
    if (is_string(a) || is_string(new_value)) {
        return is_string(a) && is_string(new_value) && std::get<std::string>(a) == std::get<std::string>(new_value);
    }
    // Two integers are compared as integers, because as doubles 9007199254740992 and
    // 9007199254740993 would be equal.
    auto ai = std::get_if<std::int64_t>(&a);
    auto bi = std::get_if<std::int64_t>(&new_value);
    if (ai && bi) return *ai == *bi;
    return as_double(a) == as_double(new_value);
}

std::string element_message(const std::string& name, const BasicValue& value) {
    return format_message(_("Watched: %(name)s is now %(value)s."),
                          NamedArgs{{"name", name}, {"value", TolvanInterpreter::format_watch_value(value)}});
}

}  // namespace

// The ending keeps a scalar and an array of the same name apart: "A" and "A()" are watched
// independently.
std::string TolvanInterpreter::watch_key(const std::string& var_key, std::string_view kind) {
    return kind == "array" ? var_key + "()" : var_key;
}

// Returns the new state: true when the variable is watched from now on.
bool TolvanInterpreter::toggle_watch(const std::string& var_key, std::string_view kind) {
    std::string key = watch_key(var_key, kind);
    std::lock_guard guard(lock);
    if (watched_vars.contains(key)) {
        watched_vars.erase(key);
        return false;
    }
    watched_vars.insert(key);
    return true;
}

bool TolvanInterpreter::is_watched(const std::string& var_key, std::string_view kind) const {
    if (watched_vars.empty()) return false;
    std::string key = watch_key(var_key, kind);
    std::lock_guard guard(lock);
    return watched_vars.contains(key);
}

// An empty text is replaced by a word, as the message would otherwise end with no value in it.
std::string TolvanInterpreter::format_watch_value(const BasicValue& value) {
    if (auto text = std::get_if<std::string>(&value)) return text->empty() ? _("empty") : *text;
    return format_basic_value(value);
}

// In seconds. watch_clock, when set, replaces the steady clock, which does not jump when the
// system time is changed.
double TolvanInterpreter::watch_now() const {
    if (watch_clock) return watch_clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Keeps one entry for each name. If an element goes from 1 to 2 and then to 3, the entry holds old
// 1 and new 3, and flush_watch compares just these two.
void TolvanInterpreter::record_watch(const std::string& group, const std::string& name,
                                     std::optional<BasicValue> old_value, const BasicValue& new_value) {
    const double now = watch_now();
    std::lock_guard guard(lock);
    if (WatchChange* pending = watch_pending.find(name)) {
        // Merged: the first old value and the position of the first change stay.
        pending->new_value = new_value;
    } else {
        // Set only for the first change of a batch, so that later ones cannot push back the
        // longest delay; watch_last_ts moves with every change and restarts the quiet time.
        if (watch_pending.empty()) watch_first_ts = now;
        watch_pending.emplace_back(name, WatchChange{group, std::move(old_value), new_value});
    }
    watch_last_ts = now;
}

// The entries are taken out under the lock, while the messages are built and the callback is
// called without it, so a slow callback does not hold up record_watch.
void TolvanInterpreter::flush_watch(bool force) {
    if (watch_pending.empty()) return;
    const double now = watch_now();
    std::vector<WatchPendingList::Entry> taken;
    {
        std::lock_guard guard(lock);
        if (watch_pending.empty()) return;
        // Either limit is enough to go on. With the quiet time alone, a variable that changes all
        // the time would never be announced.
        if (!force && now - watch_last_ts < WATCH_QUIET_SECONDS && now - watch_first_ts < WATCH_MAX_DELAY_SECONDS)
            return;
        taken = watch_pending.take();
    }

    std::vector<std::string> messages;
    // Array groups in the order of their first changed element.
    std::vector<std::pair<std::string, std::vector<const WatchPendingList::Entry*>>> groups;
    // `groups` keeps pointers into `taken`, so `taken` must stay unchanged until the messages are
    // built.
    for (const auto& entry : taken) {
        const WatchChange& change = entry.second;
        // A value that went from 1 to 2 and back to 1 within the batch is not announced.
        if (same_value(change.old_value, change.new_value)) continue;
        // Scalars become messages here and arrays only after the loop, so scalars come first in
        // the text even when an array changed earlier.
        if (ends_with_parens(change.group)) {
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == change.group; });
            if (it == groups.end()) {
                groups.emplace_back(change.group, std::vector<const WatchPendingList::Entry*>{});
                it = std::prev(groups.end());
            }
            it->second.push_back(&entry);
        } else {
            messages.push_back(element_message(entry.first, change.new_value));
        }
    }
    for (const auto& [group, pairs] : groups) {
        // Up to three changed elements are named one by one; four or more give a single message
        // with their count.
        if (pairs.size() > 3) {
            messages.push_back(format_message(
                _("Watched: array %(name)s changed, %(count)s elements."),
                NamedArgs{{"name", group.substr(0, group.size() - 2)},
                          {"count", static_cast<std::int64_t>(pairs.size())}}));
        } else {
            for (const auto* entry : pairs) messages.push_back(element_message(entry->first, entry->second.new_value));
        }
    }
    // The changes have been taken out by now, so without a callback they are dropped, not kept for
    // later.
    if (messages.empty() || !watch_callback) return;
    std::string text = messages.front();
    for (std::size_t i = 1; i < messages.size(); ++i) text += ' ' + messages[i];
    watch_callback(text);
}

}  // namespace tolvan
