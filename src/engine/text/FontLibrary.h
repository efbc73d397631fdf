// The font faces of the game by name, and which face draws each character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

// Texts name a face ("NotoSans-Regular", "NotoSans-Bold"); characters that face lacks are
// drawn by the first face of the fallback chain that has them, so a Latin face carries a
// Thai or Korean message, and the language list shows every language in its own script. The
// chain depends on the language: Han characters are drawn differently in Japanese, Korean
// and the two Chinese forms, so the current language's faces come first.
//
// A face named N is read from "Fonts/N.ttf" (or ".otf") in the asset folders unless AddFace
// said where it is; faces are opened on first use, so a Latin-only screen never opens a CJK
// face. A missing face is reported once on stderr and skipped.
class FontLibrary {
public:
    static constexpr const char* kRegular = "NotoSans-Regular";
    static constexpr const char* kBold = "NotoSans-Bold";

    // Where a face's file is: a resource path in the asset folders, or an absolute path.
    static void AddFace(const std::string& name, const std::string& file);
    // The face by name, opened on first use; nullptr when it cannot be read.
    static Font* Face(const std::string& name);
    // The face that draws c: the primary one when it has c, else the first face of the
    // chain that has it, else the primary (which shows its missing-glyph box).
    static Font* FaceFor(char32_t c, Font* primary);
    // The same with the chain of a language by English name instead of the current one, for a
    // text that is shown in its own language (empty: the current chain).
    static Font* FaceFor(char32_t c, Font* primary, std::string_view language);

    // The chain for a language by English name ("Thai", "Japanese", ...): its faces first,
    // then every other language's.
    static void SetFallbackChain(std::string_view language);
    static void SetFallbackChain(std::vector<std::string> faces);
    static const std::vector<std::string>& FallbackChain();
    // The faces a language needs beyond the Latin ones (the text tool's subset fonts).
    static void SetLanguageFaces(const std::string& language, std::vector<std::string> faces);
    // Changes whenever the chain does, so cached layouts know to shape again.
    static uint64_t version();

    // Closes every face and forgets registrations and the chain (for tests).
    static void Reset();
};

}  // namespace engine
