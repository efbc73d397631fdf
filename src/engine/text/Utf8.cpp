/*
 * Decodes UTF-8 bytes into code points and encodes them back. Decoding and validation share one
 * strict reader, which reports a character, how many bytes it used and whether they were
 * well-formed; the decoder advances by that length and the validator stops at the first bad flag.
 * Since at least one byte is consumed per read, the loops always end.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// For an ill-formed sequence c is U+FFFD and length is the number of bytes it stands for.
struct Decoded {
    char32_t c;
    std::size_t length;
    bool valid;
};

// The well-formed sequences: each lead byte fixes the length and the range of the first
// continuation byte, which is where overlong forms, surrogates and values past U+10FFFF are
// cut off; later continuation bytes are always 80..BF.
Decoded Read(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t tail = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        tail = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        tail = 2;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        tail = 3;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Stray continuation bytes, C0, C1 and F5..FF begin nothing, so each is replaced on its
        // own.
        return {Utf8::kReplacement, 1, false};
    }
    std::size_t length = 1;
    for (; length <= tail; ++length) {
        if (at + length >= text.size()) return {Utf8::kReplacement, length, false};
        const auto next = static_cast<unsigned char>(text[at + length]);
        // The offending byte is left out of length and read again as a possible lead: E2 41 gives
        // U+FFFD, then 'A'.
        if (next < low || next > high) return {Utf8::kReplacement, length, false};
        // E2 82 AC: 2, then 0x82, then 0x20AC, the euro sign.
        c = (c << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {c, length, true};
}

}  // namespace

char32_t Utf8::Next(std::string_view text, std::size_t& at) {
    const Decoded d = Read(text, at);
    at += d.length;
    return d.c;
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) out += Next(text, at);
    return out;
}

bool Utf8::IsValid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // The flag decides, not the value, because a correctly encoded U+FFFD is valid text.
        const Decoded d = Read(text, at);
        if (!d.valid) return false;
        at += d.length;
    }
    return true;
}

void Utf8::Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go in the lead, the low six, 0x29, in the tail.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Append(out, c);
    return out;
}

}  // namespace engine
