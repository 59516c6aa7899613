#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of call-backs run in subscription order. A call-back added or removed while the event
// runs takes effect from the next run.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        m_handlers.push_back({m_nextId, std::move(handler)});
        return m_nextId++;
    }
    void Remove(int id) {
        std::erase_if(m_handlers, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { m_handlers.clear(); }
    size_t size() const { return m_handlers.size(); }
    bool empty() const { return m_handlers.empty(); }

    void Invoke(Args... args) const {
        if (m_handlers.empty()) return;
        const std::vector<Entry> copy = m_handlers;
        for (const Entry& e : copy)
            if (e.handler) e.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> m_handlers;
    int m_nextId = 1;
};

}  // namespace platform
