// Single-entry conveniences shared by every plain store backend.
#include "engine/storage/PlainStore.h"

namespace engine {

bool PlainStore::SetInt(std::string_view key, int64_t value) {
    const StoreEntry entry{std::string(key), StoredValue::Int(value)};
    // The span covers just the local entry, which outlives the call.
    return Write({&entry, 1});
}

bool PlainStore::SetText(std::string_view key, std::string_view value) {
    const StoreEntry entry{std::string(key), StoredValue::Text(std::string(value))};
    return Write({&entry, 1});
}

bool PlainStore::Delete(std::string_view key) {
    const StoreEntry entry{std::string(key), std::nullopt};
    return Write({&entry, 1});
}

int64_t PlainStore::GetInt(std::string_view key, int64_t def) const {
    const std::optional<StoredValue> v = Get(key);
    // The test is on presence and kind, not on the number, so a stored 0 comes back as 0 even when
    // def is 5.
    return v && v->kind == ValueKind::Int ? v->i : def;
}

std::string PlainStore::GetText(std::string_view key, std::string_view def) const {
    std::optional<StoredValue> v = Get(key);
    // Get returned a value of our own, so its text can be moved out instead of copied.
    if (v && v->kind == ValueKind::Text) return std::move(v->text);
    return std::string(def);
}

}  // namespace engine
