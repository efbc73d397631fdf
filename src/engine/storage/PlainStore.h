// The device's key-value preference store: typed values under text keys, each change
// written at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class ValueKind { Int, Text };

// One stored value. Only the member that matches `kind` is meaningful.
struct StoredValue {
    ValueKind kind = ValueKind::Int;
    int64_t i = 0;
    std::string text;

    static StoredValue Int(int64_t value) { return {ValueKind::Int, value, {}}; }
    static StoredValue Text(std::string value) { return {ValueKind::Text, 0, std::move(value)}; }
    bool operator==(const StoredValue&) const = default;
};

// One change of a write: a value to store, or no value to delete the key.
struct StoreEntry {
    std::string key;
    std::optional<StoredValue> value;
};

// Progress must survive a restart the moment it changes, and a value that belongs with
// another (a value and its digest) must never be kept without it. So the store has one way
// to change anything: a write of several entries that lands entirely or not at all, and is
// kept by the time it returns. Backends: SQLite on the desktop, memory in tests and as the
// fallback when the data folder cannot be written.
class PlainStore {
public:
    // What the player has to hear once about the store the game starts on: nothing, that
    // progress will not be kept (read-only or memory), or that a damaged file was repaired.
    enum class Notice { None, NotSaved, Repaired };

    virtual ~PlainStore() = default;

    virtual std::optional<StoredValue> Get(std::string_view key) const = 0;
    virtual bool Has(std::string_view key) const = 0;
    // Applies every entry in order (a later entry for the same key wins) in one atomic
    // step. True when the whole write was kept; false leaves the store as it was.
    virtual bool Write(std::span<const StoreEntry> entries) = 0;
    // Every key with its value, for a store that keeps a copy in memory.
    virtual std::map<std::string, StoredValue, std::less<>> ReadAll() const = 0;
    // Releases the backing file; afterwards reads find nothing and writes fail.
    virtual void Close() {}

    // Single-entry conveniences over Write and Get. A value of the other kind reads as def.
    bool SetInt(std::string_view key, int64_t value);
    bool SetText(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    int64_t GetInt(std::string_view key, int64_t def = 0) const;
    std::string GetText(std::string_view key, std::string_view def = {}) const;

    // Set by whoever opened the store; read once when the game starts on it.
    Notice notice = Notice::None;
};

}  // namespace engine
