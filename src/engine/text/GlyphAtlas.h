// The one texture every text's glyphs are drawn from, as signed distance fields.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

// A glyph is rendered once, at kBaseSize pixels per em, as a distance field (one channel:
// 128/255 on the outline, rising inside, falling to 0 at kSpread pixels outside), and then
// drawn at any size and scale with a smooth edge; so all texts of all sizes share one R8
// texture and few draw calls. Glyphs are packed in shelves. When the texture is full its
// height doubles (the glyphs already there keep their pixels; texture coordinates, which are
// fractions of the size, are therefore recomputed from `pixels` by whoever draws). At the
// largest size a glyph that does not fit is dropped and the atlas marks itself overflowed;
// the next frame's interface build clears it and lets the texts that are shown fill it
// again. `generation` changes whenever entries are thrown away. The atlas keeps its pixels
// itself and tells one listener of every change: the renderer's texture of it
// (GlyphAtlasTexture) follows along, and text needs to know nothing of rendering.
class GlyphAtlas {
public:
    static constexpr int kBaseSize = 42;
    static constexpr int kSpread = 6;
    static constexpr int kStartSize = 1024;
    static constexpr int kMaxHeight = 4096;

    struct Entry {
        Rect pixels;     // in the texture, from its top-left; empty for glyphs without ink
        float left = 0;  // bitmap's left edge from the pen position, base-size pixels
        float top = 0;   // bitmap's top edge above the baseline, base-size pixels
        bool ink = false;
    };

    static GlyphAtlas& Instance();
    // A fresh atlas of the given size (tests start small to see it grow).
    static void Reset(int width = kStartSize, int height = kStartSize, int maxHeight = kMaxHeight);

    // The glyph's place, rendering it on first use; nullptr when there is no room.
    const Entry* Get(const Font& font, uint32_t glyph);
    // Texture coordinates of a point of the texture given in pixels from its top-left.
    Vector2 Uv(float px, float py) const;

    // One byte a pixel, rows from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    size_t glyphCount() const { return entries_.size(); }
    uint64_t generation() const { return generation_; }
    bool overflowed() const { return overflowed_; }
    // Forgets every glyph (the texture keeps its size).
    void Clear();

    // Called after the pixels in `changed` (pixels from the top-left) have changed, and with
    // the whole atlas after a growth, a clear or a reset; it stays across resets.
    using PixelsListener = std::function<void(const GlyphAtlas&, const Rect& changed)>;
    static void SetPixelsListener(PixelsListener listener);

private:
    GlyphAtlas(int width, int height, int maxHeight);
    struct Shelf {
        int y, height, x;
    };
    bool Allocate(int w, int h, int& outX, int& outY);
    void Changed(const Rect& changed) const;

    int width_, height_, maxHeight_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t generation_ = 1;
    bool overflowed_ = false;
};

}  // namespace engine
