// HMAC-SHA256 message authentication.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Values the player could edit on disk carry a keyed digest, so the game can tell its own
// writes from anyone else's. The key is set once; each Sign starts from the keyed state
// instead of hashing the key again.
class Hmac {
public:
    static constexpr size_t kDigestSize = 32;
    using Digest = std::array<uint8_t, kDigestSize>;

    explicit Hmac(std::string_view key);
    ~Hmac();
    Hmac(const Hmac& other);
    Hmac& operator=(const Hmac& other);

    Digest Sign(std::string_view message) const;
    // Sign as 64 lower-case hex digits.
    std::string SignHex(std::string_view message) const;

    static std::string ToHex(std::span<const uint8_t> bytes);
    // Compares in time that depends only on the lengths, so a forger learns nothing from
    // how long a wrong guess took to reject.
    static bool Equal(std::span<const uint8_t> a, std::span<const uint8_t> b);
    static bool Equal(std::string_view a, std::string_view b);

private:
    struct Keyed;
    std::unique_ptr<Keyed> keyed_;
};

}  // namespace engine
