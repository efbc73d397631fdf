// Keyed-digest preference store over a plain store.
#include "engine/storage/DigestStore.h"

#include <array>
#include <limits>

namespace engine {

namespace {

constexpr char kReservedPrefix = '\x1f';

// Bigger texts (saved boards, collections) are read seldom; their copies are not worth keeping.
constexpr size_t kMaxRememberedText = 512;

bool IsReserved(std::string_view key) { return !key.empty() && key.front() == kReservedPrefix; }

// Appends n as eight big-endian bytes, so lengths and integers have one encoding each.
void AppendU64(std::string& out, uint64_t n) {
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xff));
}

void AppendField(std::string& out, std::string_view bytes) {
    AppendU64(out, bytes.size());
    out.append(bytes);
}

}  // namespace

DigestStore::DigestStore(PlainStore& store, std::string_view secret)
    : store_(store), hmac_(secret) {}

std::string DigestStore::DigestKey(std::string_view key) {
    std::string k;
    k.reserve(key.size() + 6);
    k.push_back(kReservedPrefix);
    k.append(key);
    k.append("#hmac");
    return k;
}

// Message: length-prefixed key, one kind byte, length-prefixed value bytes. Run together
// without lengths, ("at", text "c") and ("a", text "tc") would sign the same bytes; the kind
// keeps an integer apart from a text that happens to hold its encoding.
std::string DigestStore::DigestOf(std::string_view key, const StoredValue& value) const {
    {
        std::lock_guard lock(signedMutex_);
        if (const auto it = signed_.find(key); it != signed_.end() && it->second.value == value)
            return it->second.digest;
    }
    std::string message;
    message.reserve(key.size() + value.text.size() + 25);
    AppendField(message, key);
    if (value.kind == ValueKind::Int) {
        message.push_back('i');
        std::string number;
        AppendU64(number, static_cast<uint64_t>(value.i));
        AppendField(message, number);
    } else {
        message.push_back('t');
        AppendField(message, value.text);
    }
    std::string digest = hmac_.SignHex(message);
    if (value.text.size() <= kMaxRememberedText) {
        std::lock_guard lock(signedMutex_);
        const auto it = signed_.find(key);
        if (it != signed_.end())
            it->second = {value, digest};
        else
            signed_.emplace(std::string(key), Signed{value, digest});
    }
    return digest;
}

bool DigestStore::Set(std::string_view key, StoredValue value) {
    if (IsReserved(key)) return false;
    std::string digest = DigestOf(key, value);
    const std::array<StoreEntry, 2> entries{
        StoreEntry{std::string(key), std::move(value)},
        StoreEntry{DigestKey(key), StoredValue::Text(std::move(digest))},
    };
    return store_.Write(entries);
}

bool DigestStore::SetInt(std::string_view key, int value) {
    return Set(key, StoredValue::Int(value));
}

bool DigestStore::SetString(std::string_view key, std::string_view value) {
    return Set(key, StoredValue::Text(std::string(value)));
}

std::optional<StoredValue> DigestStore::Verified(std::string_view key, ValueKind kind) const {
    std::optional<StoredValue> value = store_.Get(key);
    if (!value || value->kind != kind) return std::nullopt;
    const std::optional<StoredValue> digest = store_.Get(DigestKey(key));
    if (!digest || digest->kind != ValueKind::Text) return std::nullopt;
    if (!Hmac::Equal(std::string_view(digest->text), DigestOf(key, *value))) return std::nullopt;
    return value;
}

int DigestStore::GetInt(std::string_view key, int def) const {
    const std::optional<StoredValue> v = Verified(key, ValueKind::Int);
    // SetInt only ever writes an int, so anything wider did not come from this store.
    if (!v || v->i < std::numeric_limits<int>::min() || v->i > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(v->i);
}

std::string DigestStore::GetString(std::string_view key, std::string_view def) const {
    std::optional<StoredValue> v = Verified(key, ValueKind::Text);
    if (!v) return std::string(def);
    return std::move(v->text);
}

bool DigestStore::HasKey(std::string_view key) const { return store_.Has(key); }

bool DigestStore::DeleteKey(std::string_view key) {
    if (IsReserved(key)) return false;
    const std::array<StoreEntry, 2> entries{
        StoreEntry{std::string(key), std::nullopt},
        StoreEntry{DigestKey(key), std::nullopt},
    };
    return store_.Write(entries);
}

}  // namespace engine
