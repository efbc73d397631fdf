// NFC normalisation for the table compiler.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tablec {

// Canonical composition (NFC, from utf8proc): combining marks composed onto their letters
// where Unicode has a precomposed letter, in canonical order. Vietnamese typed with separate
// tone marks comes out with the precomposed letters the fonts and the shaper expect. Nothing
// when the text is not well-formed UTF-8.
std::optional<std::string> NormalizeNfc(std::string_view text);

}  // namespace tablec
