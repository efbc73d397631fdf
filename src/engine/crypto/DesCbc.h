// DES in CBC mode with PKCS#7 padding, for the enciphered text tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// The text tables ship enciphered with single DES in CBC mode, the 8-byte table key doubling
// as the initialisation vector. The same code enciphers them at build time and deciphers them
// at run time, so both sides agree on padding and key handling. Weak and semi-weak keys are
// refused: no printable key is weak, so one showing up means a broken setting.
class DesCbc {
public:
    static constexpr std::size_t kBlockSize = 8;
    using Block = std::array<std::uint8_t, kBlockSize>;

    // The key from its text form: exactly 8 ASCII characters, else nothing.
    static std::optional<Block> KeyFromText(std::string_view text);

    // Pads with PKCS#7 (always at least one byte) and enciphers; nothing for a weak key.
    static std::optional<std::vector<std::uint8_t>> Encipher(std::span<const std::uint8_t> plain,
                                                             const Block& key, const Block& iv);

    // Deciphers and strips the padding; nothing for a weak key, a length that is not a
    // positive multiple of the block size, or padding that does not check out (a wrong key
    // or damaged data).
    static std::optional<std::vector<std::uint8_t>> Decipher(std::span<const std::uint8_t> cipher,
                                                             const Block& key, const Block& iv);
};

}  // namespace engine
