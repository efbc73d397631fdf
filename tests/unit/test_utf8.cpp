// The game's UTF-8 decoder: every code point there is, and each kind of ill-formed input
// read as replacement characters without losing the text around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextShaper.h"
#include "engine/text/Utf8.h"

using engine::Utf8;

namespace {

// Typed as char32_t so that it can stand among letters and code points in the braced lists below.
constexpr char32_t R = Utf8::kReplacement;

// Everything goes into one string, so a character that took a byte too many or too few would also
// spoil its neighbours. Zero is included, which makes the string's own length, not a terminator,
// its end.
TEST(Utf8, EveryCodePointRoundTrips) {
    std::string all;
    std::u32string codePoints;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not characters in UTF-8 and are written as a replacement, so they could
        // not come back as themselves.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        codePoints += c;
        Utf8::Append(all, c);
    }
    EXPECT_TRUE(Utf8::IsValid(all));
    EXPECT_EQ(Utf8::Decode(all), codePoints);
    EXPECT_EQ(Utf8::Encode(codePoints), all);
}

TEST(Utf8, LengthsChangeAtTheirBoundaries) {
    struct Case {
        char32_t c;
        const char* bytes;
    };
    // Neighbouring pairs sit on each side of a change in length: 0x7F takes one byte and 0x80 two,
    // 0x7FF two and 0x800 three, 0xFFFF three and 0x10000 four. 0xD7FF and 0xE000 are the edges of
    // the surrogate gap.
    const Case cases[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},  // a real replacement character is well-formed
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::Encode(std::u32string(1, c.c)), c.bytes)
            << std::hex << static_cast<uint32_t>(c.c);
        EXPECT_EQ(Utf8::Decode(c.bytes), std::u32string(1, c.c))
            << std::hex << static_cast<uint32_t>(c.c);
        // For 0xFFFD this must hold although the decoded text equals a replacement, so validity
        // cannot be judged by looking for one in the result.
        EXPECT_TRUE(Utf8::IsValid(c.bytes)) << std::hex << static_cast<uint32_t>(c.c);
    }
}

// Each maximal subpart of an ill-formed sequence is one U+FFFD; the byte that ended it starts
// afresh, so the letters around bad bytes survive.
TEST(Utf8, IllFormedSequencesReadAsReplacementCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string decoded;
    };
    // E0 must be followed by A0 to BF, so in E0 80 80 no byte continues another and three
    // replacements result. F0 9F 98 is a proper beginning and counts as one; the C3 that cuts it
    // short then starts a character of its own, 0xE9. The literal before "A" is split because a
    // hex escape takes in every hex digit after it.
    const Case cases[] = {
        {"lone continuation byte", "a\x80z", {'a', R, 'z'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte NUL", "\xE0\x80\x80", {R, R, R}},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"bytes that never occur", "\xFE\xFF", {R, R}},
        {"cut short at the end", "ok\xE2\x82", {'o', 'k', R}},
        {"cut short by a letter",
         "\xE2\x82"
         "A",
         {R, 'A'}},
        {"cut short by another lead", "\xF0\x9F\x98\xC3\xA9", {R, 0xE9}},
        // The example of the Unicode standard for substituting maximal subparts.
        {"mixed",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {'a', R, R, R, 'b', R, 'c', R, R, 'd'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded) << c.what;
        EXPECT_FALSE(Utf8::IsValid(c.bytes)) << c.what;
    }
}

TEST(Utf8, NextStepsOverOneCharacterOrOneBadSubpart) {
    const std::string text =
        "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\xA0\xE2\x82"
        "B";
    std::vector<size_t> starts;
    std::u32string read;
    // The loop has no step of its own: Next moves the position past what it read, and must move it
    // even on bad bytes or the loop would not end.
    for (size_t at = 0; at < text.size();) {
        starts.push_back(at);
        read += Utf8::Next(text, at);
    }
    EXPECT_EQ(read, (std::u32string{'A', 0xE9, 0x20AC, 0x1F3E0, R, 'B'}));
    // The characters take 1, 2, 3 and 4 bytes, giving starts 0, 1, 3 and 6. The cut-short pair at
    // 10 is passed in one step, so B is read at 12.
    EXPECT_EQ(starts, (std::vector<size_t>{0, 1, 3, 6, 10, 12}));
}

TEST(Utf8, WhatCannotBeEncodedIsWrittenAsAReplacementCharacter) {
    for (char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}})
        EXPECT_EQ(Utf8::Encode(std::u32string(1, bad)), "\xEF\xBF\xBD")
            << std::hex << static_cast<uint32_t>(bad);
}

// Texts are drawn through the same decoder: an overlong slash is two bad bytes, not a "/".
TEST(Utf8, TheShaperDrawsAReplacementForEachBadSubpart) {
    // Search paths are shared by the whole process, so they are kept and put back at the end. The
    // font library is reset after the change and again before the old paths return, so no font
    // carries over.
    const std::vector<std::string> paths = engine::Resources::SearchPaths();
    engine::Resources::SetSearchPaths({std::string(TILERISE_SOURCE_DIR) + "/assets"});
    engine::FontLibrary::Reset();
    engine::TextSettings settings;
    settings.fontSize = 40;
    const engine::TextLayout layout = engine::TextShaper::Layout("a\xC0\xAFz", settings);
    ASSERT_EQ(layout.lines.size(), 1u);
    std::vector<uint32_t> clusters;
    for (const engine::TextGlyph& g : layout.lines[0].glyphs) clusters.push_back(g.cluster);
    // Four glyphs with a cluster each, at bytes 0 to 3. Reading C0 AF as one character would leave
    // only three.
    EXPECT_EQ(clusters, (std::vector<uint32_t>{0, 1, 2, 3}));
    engine::FontLibrary::Reset();
    engine::Resources::SetSearchPaths(paths);
}

}  // namespace
