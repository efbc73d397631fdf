// Turns text into positioned glyphs: faces per character, shaping, line breaking, quads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/FontLibrary.h"

namespace engine {

class Font;

struct TextSettings {
    std::string font = FontLibrary::kRegular;
    float fontSize = 14;
    bool wrap = false;  // break lines at width
    float width = 0;    // the wrap width, in the same units as fontSize
    float lineSpacing = 1;
    // Whose fallback chain draws what the face lacks (FontLibrary); empty: the current one.
    std::string language;
};

// A shaped glyph of a laid-out line.
struct TextGlyph {
    const Font* font = nullptr;
    uint32_t glyph = 0;
    uint32_t cluster = 0;  // byte offset in the text of the first character it shows
    Vector2 origin;        // pen position: x from the line's start, y up from its baseline
    float advance = 0;
};

struct TextLine {
    std::vector<TextGlyph> glyphs;
    float width = 0;     // without trailing spaces
    float baseline = 0;  // distance below the top of the block
};

struct TextLayout {
    std::vector<TextLine> lines;
    float fontSize = 0;
    float ascent = 0;      // of the primary face, above the baseline
    float descent = 0;     // below the baseline, positive
    float lineHeight = 0;  // ascent, descent and gap
    float width = 0;       // the widest line
    float height = 0;      // of the whole block: one line height, plus the spacing of the rest
    // A word wider than the width was cut between its letters.
    bool brokeWord = false;
};

// One glyph ready to draw: its rectangle (x right, y up, from the pen's start on the baseline)
// and the texture coordinates of its bottom-left and top-right corners in the glyph atlas.
struct GlyphQuad {
    Rect rect;
    Vector2 uvBottomLeft;
    Vector2 uvTopRight;
    uint32_t cluster = 0;
};

struct ShapedLine {
    std::vector<GlyphQuad> quads;
    float width = 0;
    float ascent = 0;
    float descent = 0;
};

// Texts on the interface and in the 3D scene are shaped the same way. Each character is
// drawn by the text's face or, when it lacks it, by the fallback chain (FontLibrary); runs of
// one face are shaped by HarfBuzz with their paragraph as context. Lines break at "\n" and,
// when wrapping, where LineBreaker allows (after spaces and hyphens, between CJK characters,
// between Thai words), or inside a word that is wider than the line on its own. Layout needs no
// glyph pictures, so sizing a text (for a layout group, in a headless run) never renders; quads
// come from the glyph atlas and are made only for drawing.
class TextShaper {
public:
    static TextLayout Layout(std::string_view text, const TextSettings& settings);
    // One line for 3D text ("\n" ends nothing, it is dropped), with its quads at fontSize.
    // Texture coordinates are valid for the atlas as it is now: shape again when the atlas's
    // generation or height has changed.
    static ShapedLine ShapeLine(std::string_view text, float fontSize,
                                const std::string& font = FontLibrary::kRegular);
    // The quad of a laid-out glyph at fontSize; false for glyphs without ink or without room
    // in the atlas.
    static bool Quad(const TextGlyph& glyph, float fontSize, GlyphQuad& out);
};

}  // namespace engine
