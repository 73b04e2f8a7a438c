#pragma once
// The debugger's collections in the interpreter: the breakpoint and watch
// sets and the pending changes of watched variables. Their contents are
// guarded by the interpreter lock; each also publishes its size in an atomic,
// so the run loop and the assignments can test emptiness on every line and
// every store without taking the lock.
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/run_state.h"

namespace tolvan {

template <class T>
class CountedSet {
public:
    using value_type = T;
    using const_iterator = typename std::set<T>::const_iterator;
    using iterator = const_iterator;

    CountedSet() = default;
    CountedSet(std::initializer_list<T> init) : items_(init), size_(items_.size()) {}
    CountedSet(const CountedSet& other) : items_(other.items_), size_(items_.size()) {}
    CountedSet& operator=(const CountedSet& other) {
        items_ = other.items_;
        publish();
        return *this;
    }

    std::pair<const_iterator, bool> insert(const T& value) {
        auto result = items_.insert(value);
        publish();
        return result;
    }
    std::size_t erase(const T& value) {
        std::size_t n = items_.erase(value);
        publish();
        return n;
    }
    void clear() {
        items_.clear();
        publish();
    }
    // Keeps only the items for which `keep` is true.
    template <class Pred>
    void retain_if(Pred keep) {
        std::erase_if(items_, [&](const T& v) { return !keep(v); });
        publish();
    }

    // Safe to call without the lock from any thread.
    bool empty() const noexcept { return size_.load(std::memory_order_relaxed) == 0; }
    std::size_t size() const noexcept { return size_.load(std::memory_order_relaxed); }

    bool contains(const T& value) const { return items_.contains(value); }
    std::size_t count(const T& value) const { return items_.count(value); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::set<T>& items() const { return items_; }

    bool operator==(const CountedSet& other) const { return items_ == other.items_; }
    bool operator==(const std::set<T>& other) const { return items_ == other; }

private:
    void publish() { size_.store(items_.size(), std::memory_order_relaxed); }

    std::set<T> items_;
    std::atomic<std::size_t> size_{0};
};

// Pending changes of watched variables keyed by element name, in the order of
// each element's first change, with an index so that merging a change costs
// one hash lookup however many elements are pending.
class WatchPendingList {
public:
    using Entry = std::pair<std::string, WatchChange>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // Appends a change of an element that has none pending; for one that has,
    // the whole pending change is replaced in its place.
    void emplace_back(std::string name, WatchChange change) {
        if (WatchChange* existing = find(name)) {
            *existing = std::move(change);
            return;
        }
        index_.emplace(name, entries_.size());
        entries_.emplace_back(std::move(name), std::move(change));
        publish();
    }
    WatchChange* find(const std::string& name) {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    void clear() {
        entries_.clear();
        index_.clear();
        publish();
    }
    // Moves every entry out in order and leaves the list empty.
    std::vector<Entry> take() {
        std::vector<Entry> taken;
        taken.swap(entries_);
        index_.clear();
        publish();
        return taken;
    }

    // Safe to call without the lock from any thread.
    bool empty() const noexcept { return size_.load(std::memory_order_relaxed) == 0; }
    std::size_t size() const noexcept { return size_.load(std::memory_order_relaxed); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }

private:
    void publish() { size_.store(entries_.size(), std::memory_order_relaxed); }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::atomic<std::size_t> size_{0};
};

}  // namespace tolvan
