#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Kinds of stored values; the numbers are the save file's `kind` column.
enum class ValueKind : int { Int = 0, Float = 1, String = 2 };

// The persistent key-value store: int, float and string values under string keys.
// Reads and writes go to memory at once; Commit() makes the writes since the last commit durable
// (one transaction). A value read as another kind than it was written reads as absent.
class KeyValueStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    virtual ~KeyValueStore() = default;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    std::optional<int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    // Without a copy; nullptr when absent or of another kind. Valid until the next write.
    const std::string* FindString(std::string_view key) const;
    std::optional<ValueKind> KindOf(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Sorted.
    std::vector<std::string> Keys() const;
    size_t size() const { return m_live; }

    // Makes pending writes durable. Returns false when that failed; the writes stay pending.
    virtual bool Commit() {
        ClearPending();
        return true;
    }
    bool HasPending() const { return m_clearAll || !m_pending.empty(); }
    // Keys written or deleted since the last commit (a DeleteAll counts as one more).
    size_t PendingCount() const { return m_pending.size() + (m_clearAll ? 1 : 0); }

    // The store the game uses.
    static KeyValueStore& Current();
    // Installs a store; nullptr installs a fresh memory store.
    static void Install(std::shared_ptr<KeyValueStore> store);

protected:
    // Deleted keys stay as entries (not live) until the deletion is committed.
    struct Entry {
        Value value;
        bool live = true;
        bool pending = false;
    };
    using EntryMap = std::map<std::string, Entry, std::less<>>;

    // Loads a value without marking it pending (back ends filling the cache). A key already in
    // the cache (written, or deleted, since) keeps the cache's state.
    void Load(std::string key, Value value);
    // Whether a DeleteAll is waiting to be committed (before the pending entries).
    bool ClearAllPending() const { return m_clearAll; }
    // Calls f(key, value) for every pending change; value is nullptr for a deletion.
    template <class F>
    void ForEachPending(F&& f) const {
        for (const auto& it : m_pending)
            f(it->first, it->second.live ? &it->second.value : nullptr);
    }
    // After a successful commit: nothing is pending any more, deleted entries go.
    void ClearPending();

private:
    // The live entry of the key, created or revived (holding int 0) when needed; `existed` tells
    // whether it was live before.
    EntryMap::iterator LiveEntry(std::string_view key, bool& existed);
    void MarkPending(EntryMap::iterator it);

    EntryMap m_entries;
    // Entries with pending changes, in the order they were first changed; reused between commits.
    std::vector<EntryMap::iterator> m_pending;
    size_t m_live = 0;
    bool m_clearAll = false;
};

// Store for tests and the simulator: nothing outlives the process.
class MemoryStore final : public KeyValueStore {};

}  // namespace platform
