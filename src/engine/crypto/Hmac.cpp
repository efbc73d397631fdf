// HMAC-SHA256 on nettle.
#include "engine/crypto/Hmac.h"

#include <nettle/hmac.h>
#include <nettle/memops.h>

namespace engine {

struct Hmac::Keyed {
    hmac_sha256_ctx ctx;
};

// A key of any length works: HMAC hashes one longer than SHA-256's 64-byte block down to 32 bytes
// and pads a shorter one with zeros.
Hmac::Hmac(std::string_view key) : keyed_(std::make_unique<Keyed>()) {
    hmac_sha256_set_key(&keyed_->ctx, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
}

Hmac::~Hmac() = default;

// Declaring the copy operations leaves the class without moves, so std::move copies too and keyed_
// is never null; that is why the copies dereference it unchecked.
Hmac::Hmac(const Hmac& other) : keyed_(std::make_unique<Keyed>(*other.keyed_)) {}

Hmac& Hmac::operator=(const Hmac& other) {
    *keyed_ = *other.keyed_;
    return *this;
}

Hmac::Digest Hmac::Sign(std::string_view message) const {
    // The context holds plain hash states, so a copy is a fresh keyed start.
    hmac_sha256_ctx ctx = keyed_->ctx;
    hmac_sha256_update(&ctx, message.size(), reinterpret_cast<const uint8_t*>(message.data()));
    Digest digest;
    hmac_sha256_digest(&ctx, digest.size(), digest.data());
    return digest;
}

std::string Hmac::SignHex(std::string_view message) const { return ToHex(Sign(message)); }

std::string Hmac::ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(bytes.size() * 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // High nibble first: 0xa5 becomes "a5".
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

// memeql_sec takes one length for both buffers, so the size check must come first or the shorter
// one would be read past its end.
bool Hmac::Equal(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return a.size() == b.size() && memeql_sec(a.data(), b.data(), a.size()) != 0;
}

bool Hmac::Equal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && memeql_sec(a.data(), b.data(), a.size()) != 0;
}

}  // namespace engine
