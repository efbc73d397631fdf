// A plain store that lives only as long as the process.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/storage/PlainStore.h"

namespace engine {

// Tests want a store with nothing on disk, and a player whose data folder cannot be written
// still wants to play: both get this store, which keeps values until the process ends.
class MemoryStore : public PlainStore {
public:
    std::optional<StoredValue> Get(std::string_view key) const override;
    bool Has(std::string_view key) const override;
    bool Write(std::span<const StoreEntry> entries) override;
    std::map<std::string, StoredValue, std::less<>> ReadAll() const override;
    void Close() override;

private:
    std::map<std::string, StoredValue, std::less<>> values_;
    bool closed_ = false;
};

}  // namespace engine
