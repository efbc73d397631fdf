// UTF-8 decoding and NFC normalisation for the table compiler.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tablec {

// The code points of UTF-8 text; nothing when the text is not well-formed UTF-8 (stray or
// missing continuation bytes, overlong forms, surrogates, values past U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view text);

std::string EncodeUtf8(std::u32string_view codePoints);

// Canonical composition (NFC): combining marks composed onto their letters where Unicode has
// a precomposed letter, in canonical order. Vietnamese typed with separate tone marks comes
// out with the precomposed letters the fonts and the shaper expect.
std::u32string ToNfc(std::u32string_view codePoints);

// NFC of UTF-8 text; nothing when the text is not well-formed UTF-8.
std::optional<std::string> NormalizeNfc(std::string_view text);

}  // namespace tablec
