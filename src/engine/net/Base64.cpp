/*
 * Decodes Base64 in a single pass with a lookup table built at compile time. Four characters of
 * six bits fill a 24-bit group, which gives up to three bytes and starts again from zero. A padded
 * group ends the decoding.
 */
#include "engine/net/Base64.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {
// -1 marks a character outside the alphabet; '=' has it too, but the decoder handles it before the
// lookup.
constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = -1;
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(digits[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kTable = MakeTable();

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int filled = 0, padding = 0;
    size_t at = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (IsBlank(c)) continue;
        if (c == '=') {
            // Padding only in the last two places of the last group.
            if (filled < 2) return std::nullopt;
            ++padding;
            ++filled;
        } else {
            const int8_t value = kTable[static_cast<unsigned char>(c)];
            if (value < 0 || padding > 0) return std::nullopt;
            // The first character takes the top six bits, the fourth the lowest. "TWFu" has values
            // 19, 22, 5 and 46, which make 0x4D616E, the bytes of "Man".
            group |= static_cast<uint32_t>(value) << (6 * (3 - filled));
            ++filled;
        }
        if (filled == 4) {
            out += static_cast<char>(group >> 16);
            // Each '=' costs one byte: "TWE=" gives "Ma" and "TQ==" only "M".
            if (padding < 2) out += static_cast<char>((group >> 8) & 0xff);
            if (padding < 1) out += static_cast<char>(group & 0xff);
            if (padding > 0) {
                // Nothing but blanks may follow a padded group.
                for (++at; at < text.size(); ++at)
                    if (!IsBlank(text[at])) return std::nullopt;
                return out;
            }
            group = 0;
            filled = 0;
        }
    }
    // The text stopped inside a group. Empty or all-blank text passes and gives an empty string.
    if (filled != 0) return std::nullopt;
    return out;
}

}  // namespace engine
