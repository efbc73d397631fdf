// One font face: its glyphs, its metrics, shaping of runs and signed-distance glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// FreeType reads the face and renders glyphs; HarfBuzz shapes runs of text with it (Thai
// marks, ligatures, kerning). Shaping works in ems, unhinted, so that one shaping serves
// every size and the layout of a text does not change with the screen. Library types stay in
// the source: game code and the renderer see glyph numbers and plain bitmaps.
class Font {
public:
    struct ShapedGlyph {
        uint32_t glyph = 0;
        uint32_t cluster = 0;  // byte offset of the first character it shows
        float xAdvance = 0, xOffset = 0, yOffset = 0;  // ems
    };
    struct SdfBitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;  // from the pen position to the bitmap's top-left, pixels, y up
        std::vector<uint8_t> pixels;  // rows from the top; 128 on the outline, higher inside
    };

    // A face from the bytes of a font file; nullptr when they are not a readable face.
    static std::unique_ptr<Font> FromBytes(std::string name, std::string bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    uint32_t id() const { return id_; }
    // 0 (the missing-glyph box) when the face lacks the character.
    uint32_t GlyphIndex(char32_t c) const;
    bool HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }

    // Vertical metrics in ems: ascender above the baseline, descender below (negative).
    float ascender() const;
    float descender() const;
    float lineGap() const;
    float lineHeight() const { return ascender() - descender() + lineGap(); }

    // Shapes paragraph[begin, end) with the whole paragraph as context (what comes before
    // and after changes the shapes of some scripts); appends to out.
    void Shape(std::string_view paragraph, size_t begin, size_t end,
               std::vector<ShapedGlyph>& out) const;
    // The glyph's distance field at pixelSize pixels per em, spread pixels each side; false
    // for glyphs without an outline (spaces), which draw nothing.
    bool RenderSdf(uint32_t glyph, int pixelSize, int spread, SdfBitmap& out) const;

private:
    struct Impl;
    Font(std::string name, std::unique_ptr<Impl> impl);
    std::string name_;
    uint32_t id_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
