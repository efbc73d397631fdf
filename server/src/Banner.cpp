/*
 * Decides whether a picture may serve as a banner and turns its bytes into Base64 text. The two
 * functions share no state; the admin tool runs the check first and encodes only what passed it.
 */
#include "Banner.h"

#include <cstdint>
#include <cstring>

namespace server {

namespace {
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

std::string CheckBannerPng(const std::string& bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() > kMaxBannerBytes) return "larger than 2 MiB";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The 33 bytes are the 8 of the signature plus the whole IHDR chunk: 4 of length, 4 of type,
    // 13 of data and 4 of checksum. Testing the size first keeps the fixed offsets below inside
    // the string.
    if (bytes.size() < 33 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4))
        return "not a PNG file";
    const uint32_t width = BigEndian32(p + 16), height = BigEndian32(p + 20);
    if (width == 0 || height == 0 || width > kMaxBannerSide || height > kMaxBannerSide)
        return "not between 1 and 2048 pixels a side";
    return {};
}

std::string Base64Encode(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Going through unsigned char matters: where char is signed, a byte such as 0x89 would
        // otherwise widen to a negative value and spoil the bits above it.
        const uint32_t n = (uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                           (uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
    }
    // One or two bytes remain and the missing bits count as zero: "M" gives TQ== and "Ma" gives
    // TWE=.
    if (i < bytes.size()) {
        uint32_t n = uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        if (i + 1 < bytes.size()) n |= uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace server
