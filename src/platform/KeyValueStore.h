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

    void SetInt(std::string_view key, int32_t value) { Put(key, Value(value)); }
    void SetFloat(std::string_view key, float value) { Put(key, Value(value)); }
    void SetString(std::string_view key, std::string_view value) { Put(key, Value(std::string(value))); }
    std::optional<int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    // Without a copy; nullptr when absent or of another kind. Valid until the next write.
    const std::string* FindString(std::string_view key) const;
    std::optional<ValueKind> KindOf(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;
    size_t size() const { return m_values.size(); }

    // Makes pending writes durable. Returns false when that failed; the writes stay pending.
    virtual bool Commit() {
        m_dirty.clear();
        m_clearAll = false;
        return true;
    }
    bool HasPending() const { return m_clearAll || !m_dirty.empty(); }

    // The store the game uses.
    static KeyValueStore& Current();
    // Installs a store; nullptr installs a fresh memory store.
    static void Install(std::shared_ptr<KeyValueStore> store);

protected:
    void Put(std::string_view key, Value value);
    // Loads a value without marking it pending (back ends filling the cache).
    void Load(std::string key, Value value) { m_values.insert_or_assign(std::move(key), std::move(value)); }

    std::map<std::string, Value, std::less<>> m_values;
    // Keys written or deleted since the last commit (deleted: absent from m_values).
    std::map<std::string, bool, std::less<>> m_dirty;
    bool m_clearAll = false;
};

// Store for tests and the simulator: nothing outlives the process.
class MemoryStore final : public KeyValueStore {};

}  // namespace platform
