/*
 * Holds the in-memory side of the store: typed values in m_values, plus a record in m_dirty and
 * m_clearAll of what changed since the last commit. Writes and deletes update both at once, and
 * HasPending reads that record. One process-wide store sits in Slot, where Install replaces it.
 */
#include "platform/KeyValueStore.h"

namespace platform {
namespace {
std::shared_ptr<KeyValueStore>& Slot() {
    static std::shared_ptr<KeyValueStore> store = std::make_shared<MemoryStore>();
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::Current() { return *Slot(); }

// The old store is released without a Commit, and a reference from Current() does not keep it
// alive.
void KeyValueStore::Install(std::shared_ptr<KeyValueStore> store) {
    Slot() = store ? std::move(store) : std::make_shared<MemoryStore>();
}

void KeyValueStore::Put(std::string_view key, Value value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else {
        // An equal value of the same kind leaves nothing to commit; int 1 over float 1 differs in
        // kind, so it is stored and marked.
        if (it->second == value) return;
        it->second = std::move(value);
    }
    auto d = m_dirty.find(key);
    if (d == m_dirty.end()) m_dirty.emplace(std::string(key), true);
}

std::optional<int32_t> KeyValueStore::GetInt(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return std::nullopt;
}

const std::string* KeyValueStore::FindString(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return nullptr;
    return std::get_if<std::string>(&it->second);
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
    if (const std::string* s = FindString(key)) return *s;
    return std::nullopt;
}

std::optional<ValueKind> KeyValueStore::KindOf(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    // ValueKind's numbers match the order of Value's alternatives, so the two must stay in step.
    return static_cast<ValueKind>(it->second.index());
}

bool KeyValueStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    auto d = m_dirty.find(key);
    // The key is marked although its value is gone, which is how a delete shows up as pending.
    if (d == m_dirty.end()) m_dirty.emplace(std::string(key), true);
}

void KeyValueStore::DeleteAll() {
    m_values.clear();
    // m_clearAll covers the earlier changes, so m_dirty then lists just the keys touched after the
    // wipe.
    m_dirty.clear();
    m_clearAll = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& [k, v] : m_values) keys.push_back(k);
    return keys;
}

}  // namespace platform
