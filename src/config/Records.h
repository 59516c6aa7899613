#pragma once

namespace game {

// Every record of a table as `const T*`, in file order:
//   for (const RefFloor* f : Records<RefFloor>()) ...
template <class T>
class Records {
public:
    class iterator {
    public:
        using Inner = decltype(T::cacheMap.begin());
        explicit iterator(Inner it) : m_it(it) {}
        const T* operator*() const { return &(*m_it).second; }
        iterator& operator++() {
            ++m_it;
            return *this;
        }
        bool operator==(const iterator& o) const { return m_it == o.m_it; }

    private:
        Inner m_it;
    };
    iterator begin() const { return iterator(T::cacheMap.begin()); }
    iterator end() const { return iterator(T::cacheMap.end()); }
};

}  // namespace game
