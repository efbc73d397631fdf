// Base64 text (RFC 4648, with padding) to bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The bytes of text, or nothing when it is not Base64: a character outside the alphabet, a
// length that is not whole groups of four, padding anywhere but at the end. Line breaks and
// blanks between groups are skipped, as mail-wrapped text has them.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
