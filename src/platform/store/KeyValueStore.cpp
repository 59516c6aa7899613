/*
 * Caches typed values in memory and tracks which keys differ from what was last committed. Setters
 * go through LiveEntry and then MarkPending, unless the value is unchanged; a back end's Commit
 * walks the pending entries and calls ClearPending once they are durable. A deleted key stays in
 * the map as a dead entry until then, so the deletion can still be reported, and every reader
 * therefore checks the live flag as well as presence.
 */
#include "platform/store/KeyValueStore.h"

#include <bit>

namespace platform {
namespace {
std::shared_ptr<KeyValueStore>& Slot() {
    static std::shared_ptr<KeyValueStore> store = std::make_shared<MemoryStore>();
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::Current() {
    return *Slot();
}

void KeyValueStore::Install(std::shared_ptr<KeyValueStore> store) {
    // The store being replaced is not committed here, so its pending writes must be committed
    // beforehand if they matter.
    Slot() = store ? std::move(store) : std::make_shared<MemoryStore>();
}

// A new or revived entry holds int 0, which is not a stored value. Setters must look at `existed`
// before comparing: otherwise SetInt(key, 0) on an absent key would look unchanged and never be
// marked pending.
KeyValueStore::EntryMap::iterator KeyValueStore::LiveEntry(std::string_view key, bool& existed) {
    auto it = m_entries.find(key);
    existed = it != m_entries.end() && it->second.live;
    if (existed) return it;
    if (it == m_entries.end()) it = m_entries.emplace(std::string(key), Entry{}).first;
    it->second.live = true;
    ++m_live;
    return it;
}

// The flag keeps each entry in the list at most once, however often it changes between commits;
// ClearPending relies on that to erase a dead entry only once. Map iterators stay valid while
// other keys come and go.
void KeyValueStore::MarkPending(EntryMap::iterator it) {
    if (it->second.pending) return;
    it->second.pending = true;
    m_pending.push_back(it);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    bool existed = false;
    auto it = LiveEntry(key, existed);
    if (existed) {
        if (auto* v = std::get_if<int32_t>(&it->second.value); v && *v == value) return;
    }
    it->second.value = value;
    MarkPending(it);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    bool existed = false;
    auto it = LiveEntry(key, existed);
    if (existed) {
        // Bitwise, so -0 replaces 0 and a NaN does not count as a change each time.
        if (auto* v = std::get_if<float>(&it->second.value);
            v && std::bit_cast<uint32_t>(*v) == std::bit_cast<uint32_t>(value))
            return;
    }
    it->second.value = value;
    MarkPending(it);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    bool existed = false;
    auto it = LiveEntry(key, existed);
    if (auto* v = std::get_if<std::string>(&it->second.value)) {
        if (existed && *v == value) return;
        v->assign(value);  // reuses the capacity
    } else {
        it->second.value.emplace<std::string>(value);
    }
    MarkPending(it);
}

void KeyValueStore::Load(std::string key, Value value) {
    // After an uncommitted DeleteAll the cache is the truth, and loading old values would bring
    // deleted keys back.
    if (m_clearAll) return;
    auto [it, inserted] = m_entries.try_emplace(std::move(key), Entry{std::move(value)});
    if (inserted) ++m_live;
}

void KeyValueStore::ClearPending() {
    for (auto it : m_pending) {
        if (it->second.live)
            it->second.pending = false;
        else
            m_entries.erase(it);
    }
    m_pending.clear();
    m_clearAll = false;
}

std::optional<int32_t> KeyValueStore::GetInt(std::string_view key) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->second.live) return std::nullopt;
    if (auto* v = std::get_if<int32_t>(&it->second.value)) return *v;
    return std::nullopt;
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->second.live) return std::nullopt;
    if (auto* v = std::get_if<float>(&it->second.value)) return *v;
    return std::nullopt;
}

const std::string* KeyValueStore::FindString(std::string_view key) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->second.live) return nullptr;
    return std::get_if<std::string>(&it->second.value);
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
    if (const std::string* s = FindString(key)) return *s;
    return std::nullopt;
}

std::optional<ValueKind> KeyValueStore::KindOf(std::string_view key) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->second.live) return std::nullopt;
    // Relies on the alternatives of Value standing in the same order as the ValueKind numbers:
    // int32_t 0, float 1, string 2.
    return static_cast<ValueKind>(it->second.value.index());
}

bool KeyValueStore::HasKey(std::string_view key) const {
    auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.live;
}

// A key written and deleted between two commits still reports a deletion, since it may exist in
// the durable copy. Deleting an absent key changes nothing and leaves nothing pending.
void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->second.live) return;
    it->second.live = false;
    it->second.value = int32_t{0};  // frees a long string now
    --m_live;
    MarkPending(it);
}

// The pending list holds iterators into the map, so both are emptied together. Keys set afterwards
// become pending on top of the clear.
void KeyValueStore::DeleteAll() {
    m_entries.clear();
    m_pending.clear();
    m_live = 0;
    m_clearAll = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_live);
    for (const auto& [k, e] : m_entries)
        if (e.live) keys.push_back(k);
    return keys;
}

}  // namespace platform
