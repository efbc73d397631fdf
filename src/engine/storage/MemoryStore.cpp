// Memory backend of the plain store.
#include "engine/storage/MemoryStore.h"

namespace engine {

std::optional<StoredValue> MemoryStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

bool MemoryStore::Write(std::span<const StoreEntry> entries) {
    if (closed_) return false;
    // Nothing here can fail half-way, so applying the entries one by one is atomic.
    for (const StoreEntry& e : entries) {
        if (e.value) {
            values_.insert_or_assign(e.key, *e.value);
        } else {
            values_.erase(e.key);
        }
    }
    return true;
}

std::map<std::string, StoredValue, std::less<>> MemoryStore::ReadAll() const { return values_; }

void MemoryStore::Close() {
    values_.clear();
    closed_ = true;
}

}  // namespace engine
