#pragma once

#include "platform/foundation/FatalError.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A map from text to V kept as one sorted array: one allocation for the whole map, fast to copy,
// to build from sorted input and to search by std::string_view without allocating. Insertion in
// the middle moves the entries after it, which is cheap for the few hundred entries it holds.
// The interface follows std::map; iterators are invalidated by every insertion and erasure, and
// keys must not be changed through them.
template <class V> class SortedStringMap {
public:
    using value_type = std::pair<std::string, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    SortedStringMap() = default;
    // On duplicate keys the first entry wins, as with std::map.
    SortedStringMap(std::initializer_list<value_type> entries)
        : SortedStringMap(std::vector<value_type>(entries)) {}
    explicit SortedStringMap(std::vector<value_type> entries)
        : entries_(std::move(entries)) {
        auto byKey = [](const value_type& a, const value_type& b) { return a.first < b.first; };
        if (!std::is_sorted(entries_.begin(), entries_.end(), byKey)) {
            std::stable_sort(entries_.begin(), entries_.end(), byKey);
        }
        auto sameKey = [](const value_type& a, const value_type& b) { return a.first == b.first; };
        entries_.erase(std::unique(entries_.begin(), entries_.end(), sameKey), entries_.end());
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(std::size_t count) { entries_.reserve(count); }
    void clear() { entries_.clear(); }

    iterator find(std::string_view key) {
        auto it = lowerBound(key);
        return it != entries_.end() && it->first == key ? it : entries_.end();
    }
    const_iterator find(std::string_view key) const {
        auto it = lowerBound(key);
        return it != entries_.end() && it->first == key ? it : entries_.end();
    }
    bool contains(std::string_view key) const { return find(key) != end(); }
    std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }

    const V& at(std::string_view key) const {
        auto it = find(key);
        if (it == end()) {
            fatalError("no entry for the key");
        }
        return it->second;
    }
    V& at(std::string_view key) {
        return const_cast<V&>(static_cast<const SortedStringMap&>(*this).at(key));
    }

    V& operator[](std::string_view key) { return emplace(std::string(key), V{}).first->second; }

    // Adds the entry unless the key is present; returns the entry and whether it was added.
    std::pair<iterator, bool> emplace(std::string key, V value) {
        if (entries_.empty() || entries_.back().first < key) {
            entries_.emplace_back(std::move(key), std::move(value));
            return {entries_.end() - 1, true};
        }
        auto it = lowerBound(key);
        if (it != entries_.end() && it->first == key) {
            return {it, false};
        }
        return {entries_.emplace(it, std::move(key), std::move(value)), true};
    }
    std::pair<iterator, bool> insert_or_assign(std::string key, V value) {
        auto it = lowerBound(key);
        if (it != entries_.end() && it->first == key) {
            it->second = std::move(value);
            return {it, false};
        }
        return {entries_.emplace(it, std::move(key), std::move(value)), true};
    }

    std::size_t erase(std::string_view key) {
        auto it = find(key);
        if (it == end()) {
            return 0;
        }
        entries_.erase(it);
        return 1;
    }
    iterator erase(const_iterator position) { return entries_.erase(position); }

    friend bool operator==(const SortedStringMap& a, const SortedStringMap& b) {
        return a.entries_ == b.entries_;
    }

private:
    // Keys are short (sign ids, preference names): an inline byte loop beats a call to memcmp.
    static bool keyLess(std::string_view a, std::string_view b) {
        std::size_t length = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < length; ++i) {
            auto x = static_cast<unsigned char>(a[i]);
            auto y = static_cast<unsigned char>(b[i]);
            if (x != y) {
                return x < y;
            }
        }
        return a.size() < b.size();
    }
    iterator lowerBound(std::string_view key) {
        return std::lower_bound(
            entries_.begin(), entries_.end(), key,
            [](const value_type& entry, std::string_view k) { return keyLess(entry.first, k); });
    }
    const_iterator lowerBound(std::string_view key) const {
        return std::lower_bound(
            entries_.begin(), entries_.end(), key,
            [](const value_type& entry, std::string_view k) { return keyLess(entry.first, k); });
    }

    std::vector<value_type> entries_;
};
