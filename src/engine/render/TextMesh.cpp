/*
 * Lays text out as textured quads in the object's local space and keeps them until something they
 * depend on changes. glyphs() compares the current key with the one saved by the last Layout and
 * rebuilds on a difference. Setters and Properties therefore need not announce a change.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/GlyphAtlasTexture.h"

namespace engine {

TILERISE_COMPONENT(TextMesh);

// A characterSize of 1 with a fontSize of 20 gives an em of 2 units; a fontSize of zero or less
// takes the default.
float TextMesh::emSize() const {
    return characterSize * static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize) / 10.0f;
}

// Whatever affects quads or texture coordinates belongs here, or stale glyphs stay on show. The
// colour is absent, so recolouring costs no new layout.
TextMesh::Key TextMesh::CurrentKey() const {
    const GlyphAtlas& atlas = GlyphAtlas::Instance();
    return {text,          font,      emSize(),           lineSpacing,
            anchor,        alignment, atlas.generation(), FontLibrary::version(),
            atlas.height()};
}

// The returned reference is to the cache, whose quads a later call may replace.
const TextMesh::Glyphs& TextMesh::glyphs() const {
    if (!laidOut_ || !(laid_ == CurrentKey())) Layout();
    return glyphs_;
}

void TextMesh::Layout() const {
    glyphs_.quads.clear();
    TextSettings settings;
    settings.font = font;
    settings.fontSize = emSize();
    settings.lineSpacing = lineSpacing;
    const TextLayout layout = TextShaper::Layout(text, settings);
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    // Every glyph goes into the atlas before any quad is made: the atlas may grow, which
    // moves the texture coordinates of what is already there.
    for (const TextLine& line : layout.lines)
        for (const TextGlyph& g : line.glyphs)
            if (g.font) atlas.Get(*g.font, g.glyph);
    // The anchor point lands on the local origin: a fraction of 0.5 puts the left edge of a layout
    // 4 wide at -2.
    const float left = -HorizontalFraction(anchor) * layout.width;
    const float top = VerticalFraction(anchor) * layout.height;
    const float align = alignment == Alignment::Left     ? 0
                        : alignment == Alignment::Center ? 0.5f
                                                         : 1;
    for (const TextLine& line : layout.lines) {
        const Vector2 pen{left + (layout.width - line.width) * align, top - line.baseline};
        for (const TextGlyph& g : line.glyphs) {
            GlyphQuad q;
            if (!TextShaper::Quad(g, settings.fontSize, q)) continue;
            const float x0 = pen.x + q.rect.x, y0 = pen.y + q.rect.y;
            const float x1 = x0 + q.rect.width, y1 = y0 + q.rect.height;
            // Corners run counter-clockwise from the bottom left, and the texture coordinates must
            // follow the same order.
            glyphs_.quads.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}},
                                     {q.uvBottomLeft,
                                      {q.uvTopRight.x, q.uvBottomLeft.y},
                                      q.uvTopRight,
                                      {q.uvBottomLeft.x, q.uvTopRight.y}}});
        }
    }
    glyphs_.atlas = &GlyphAtlasTexture::Get();
    glyphs_.sdf = true;
    // The key is read again after the glyphs went in, since that may have changed the atlas; an
    // earlier key would force another layout on the next call.
    laid_ = CurrentKey();
    laidOut_ = true;
}

void TextMesh::Properties(PropertyVisitor& v) {
    v("text", text);
    v("font", font);
    v("color", color);
    v("characterSize", characterSize);
    v("fontSize", fontSize);
    v("anchor", anchor);
    v("alignment", alignment);
    v("lineSpacing", lineSpacing);
}

}  // namespace engine
