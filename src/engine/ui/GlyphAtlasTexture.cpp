/*
 * Mirrors the glyph atlas in a single-channel texture. The first Get creates the texture, copies
 * the whole atlas into it and registers a listener; from then on each change the atlas reports
 * runs Follow for that rectangle alone, so later calls to Get only return the reference.
 */
#include "engine/ui/GlyphAtlasTexture.h"

#include <algorithm>

#include "engine/core/Texture.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace {

// Copies the atlas's pixels in changed into the texture, first matching its size.
void Follow(const GlyphAtlas& atlas, const Rect& changed, Texture& texture) {
    // Sizes must agree before the copy, because one stride serves as the row length of both pixel
    // arrays.
    if (texture.width() != atlas.width() || texture.height() != atlas.height())
        texture.Resize(atlas.width(), atlas.height());
    const int x0 = std::clamp(static_cast<int>(changed.x), 0, atlas.width());
    // The far edge is clamped from x0, not 0, so the copy count cannot go negative: in an atlas
    // 256 wide, a change starting at 300 gives x0 = x1 = 256 and copies nothing.
    const int x1 = std::clamp(static_cast<int>(changed.x + changed.width), x0, atlas.width());
    const int y0 = std::clamp(static_cast<int>(changed.y), 0, atlas.height());
    const int y1 = std::clamp(static_cast<int>(changed.y + changed.height), y0, atlas.height());
    const auto stride = static_cast<std::ptrdiff_t>(atlas.width());
    for (int y = y0; y < y1; ++y)
        std::copy_n(atlas.pixels().begin() + y * stride + x0, x1 - x0,
                    texture.pixels().begin() + y * stride + x0);
    texture.MarkDirty();
}

}  // namespace

// Never freed: the atlas calls into it for the rest of the run.
const Texture& GlyphAtlasTexture::Get() {
    static Texture* const texture = [] {
        const GlyphAtlas& atlas = GlyphAtlas::Instance();
        auto* t = new Texture("Glyph Atlas", atlas.width(), atlas.height(), Texture::Format::R8);
        Follow(atlas, {0, 0, static_cast<float>(atlas.width()), static_cast<float>(atlas.height())},
               *t);
        GlyphAtlas::SetPixelsListener(
            [t](const GlyphAtlas& a, const Rect& changed) { Follow(a, changed, *t); });
        return t;
    }();
    return *texture;
}

}  // namespace engine
