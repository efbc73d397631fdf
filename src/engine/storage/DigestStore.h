// The preference store that game progress goes through: every value carries a keyed digest.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/crypto/Hmac.h"
#include "engine/storage/PlainStore.h"

namespace engine {

// The preference file sits where the player can edit it. Beside each value this store keeps
// an HMAC-SHA256 over the key, the value's kind and the value, keyed by the secret from the
// settings, and reads any value it did not write itself (changed, retyped, moved from another
// key, or missing its digest) as the caller's default.
//
// The digest is kept in the same plain store, as 64 lower-case hex digits of text under
// "\x1f" + key + "#hmac", and is written in the same atomic Write as its value. Keys that
// begin with "\x1f" are reserved for digests: setting or deleting one does nothing and
// returns false, so no game key can overwrite another key's digest.
class DigestStore {
public:
    DigestStore(PlainStore& store, std::string_view secret);

    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    // Whether the plain store holds that very key, digest or not.
    bool HasKey(std::string_view key) const;
    // Removes the value and its digest together.
    bool DeleteKey(std::string_view key);

    static std::string DigestKey(std::string_view key);

private:
    bool Set(std::string_view key, StoredValue value);
    // The stored value of key when its digest is present and right.
    std::optional<StoredValue> Verified(std::string_view key, ValueKind kind) const;
    std::string DigestOf(std::string_view key, const StoredValue& value) const;

    PlainStore& store_;
    Hmac hmac_;
    // The last digest worked out for each key, with its value. A digest depends on nothing
    // but the key and the value, so the score a move stores and then reads back, or a flag
    // read every merge, costs one HMAC instead of one per call. Long texts are not kept.
    struct Signed {
        StoredValue value;
        std::string digest;
    };
    mutable std::mutex signedMutex_;
    mutable std::map<std::string, Signed, std::less<>> signed_;
};

}  // namespace engine
