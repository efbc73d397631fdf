// UTF-8 to code points and back: the one decoder of the game and its tools.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Every text of the game is UTF-8: messages from the tables, names in scene files, what a
// player types. Decoding is strict: overlong forms, surrogates, values past U+10FFFF, stray
// and missing continuation bytes are not characters. Where text must be drawn anyway, each
// ill-formed sequence reads as one U+FFFD, as much of it as could have begun a character
// (its maximal subpart, at least one byte), so one bad byte never swallows the good text
// after it. Tools that must refuse bad input ask IsValid first.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The character that starts at text[at]; at moves to the next one. at must be inside.
    static char32_t Next(std::string_view text, std::size_t& at);
    static std::u32string Decode(std::string_view text);
    // True when the text holds nothing Decode would replace.
    static bool IsValid(std::string_view text);

    // A surrogate or a value past U+10FFFF is written as U+FFFD.
    static void Append(std::string& out, char32_t c);
    static std::string Encode(std::u32string_view text);
};

}  // namespace engine
