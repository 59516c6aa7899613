#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// The record map of a table: key -> record, iterated in insertion order (the file order).
// A later record with a key already present replaces the record but keeps the first one's place.
//   for (const auto& [id, floor] : RefFloor::cacheMap) { ... }   // floor is const RefFloor&
template <class T, class K = int32_t>
class CacheMap {
    struct Slot {
        K key;
        std::unique_ptr<T> value;
    };

public:
    using key_type = K;
    using mapped_type = T;

    class const_iterator {
    public:
        using value_type = std::pair<const K&, const T&>;
        using difference_type = std::ptrdiff_t;

        const_iterator() = default;
        explicit const_iterator(typename std::vector<Slot>::const_iterator it) : m_it(it) {}
        value_type operator*() const { return {m_it->key, *m_it->value}; }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++m_it;
            return old;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        typename std::vector<Slot>::const_iterator m_it;
    };

    const_iterator begin() const { return const_iterator(m_slots.begin()); }
    const_iterator end() const { return const_iterator(m_slots.end()); }
    size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }

    // nullptr when there is no record with that key.
    const T* Find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : m_slots[it->second].value.get();
    }
    bool Contains(const K& key) const { return m_index.count(key) != 0; }

    // Position i in insertion order (i < size()).
    const K& KeyAt(size_t i) const { return m_slots[i].key; }
    const T& ValueAt(size_t i) const { return *m_slots[i].value; }
    const T& front() const { return *m_slots.front().value; }
    const T& back() const { return *m_slots.back().value; }

    // Adds the record, or replaces the one with the same key in its place. False when replaced.
    bool Set(const K& key, std::unique_ptr<T> value) {
        auto [it, added] = m_index.try_emplace(key, m_slots.size());
        if (added) {
            m_slots.push_back({key, std::move(value)});
        } else {
            m_slots[it->second].value = std::move(value);
        }
        return added;
    }
    void Clear() {
        m_slots.clear();
        m_index.clear();
    }

private:
    std::vector<Slot> m_slots;
    std::unordered_map<K, size_t> m_index;
};

}  // namespace game
