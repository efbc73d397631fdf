/*
 * Renders glyphs on demand and packs them into one shared texture, remembering where each one
 * lies. Get looks a glyph up by font and number; on a miss it has the font render it, asks
 * Allocate for room and copies the pixels in. Allocate fills horizontal shelves and doubles the
 * texture's height when they run out. Clear and Reset throw the entries away and raise the
 * generation, after which pointers returned by Get are no longer valid.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

// Glyphs sit this far apart so that filtering never reads a neighbour.
constexpr int kGap = 1;

std::unique_ptr<GlyphAtlas>& Slot() {
    static std::unique_ptr<GlyphAtlas> atlas;
    return atlas;
}

// The font id takes the upper 32 bits and the glyph the lower: font 2, glyph 5 gives 0x200000005.
uint64_t Key(const Font& font, uint32_t glyph) {
    return (static_cast<uint64_t>(font.id()) << 32) | glyph;
}

}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : texture_(std::make_shared<Texture>("Glyph Atlas", width, height, Texture::Format::R8)),
      maxHeight_(std::max(maxHeight, height)) {}

GlyphAtlas& GlyphAtlas::Instance() {
    if (!Slot()) Slot().reset(new GlyphAtlas(kStartSize, kStartSize, kMaxHeight));
    return *Slot();
}

void GlyphAtlas::Reset(int width, int height, int maxHeight) {
    // Counts on from the old atlas, so whoever remembers its generation sees that the entries are
    // gone.
    const uint64_t next = Slot() ? Slot()->generation_ + 1 : 1;
    Slot().reset(new GlyphAtlas(width, height, maxHeight));
    Slot()->generation_ = next;
}

int GlyphAtlas::width() const { return texture_->width(); }
int GlyphAtlas::height() const { return texture_->height(); }

Vector2 GlyphAtlas::Uv(float px, float py) const {
    return {px / static_cast<float>(texture_->width()),
            py / static_cast<float>(texture_->height())};
}

void GlyphAtlas::Clear() {
    entries_.clear();
    shelves_.clear();
    nextShelfY_ = 0;
    std::fill(texture_->pixels().begin(), texture_->pixels().end(), uint8_t{0});
    texture_->MarkDirty();
    ++generation_;
    overflowed_ = false;
}

// Shelf packing: a glyph goes on the first shelf tall enough (and not much taller) with room
// left, else on a new shelf; when no shelf fits below the last, the texture grows.
bool GlyphAtlas::Allocate(int w, int h, int& outX, int& outY) {
    const int width = texture_->width();
    // Growing adds height only, so a glyph too wide for the texture can never fit.
    if (w + kGap > width) return false;
    // A glyph must fill at least three quarters of the shelf's height, to limit wasted space: a
    // shelf of 40 takes heights 30 to 40, while 29 goes elsewhere.
    for (Shelf& s : shelves_)
        if (h <= s.height && h * 4 >= s.height * 3 && s.x + w + kGap <= width) {
            outX = s.x;
            outY = s.y;
            s.x += w + kGap;
            return true;
        }
    // Doubles as often as needed, up to the limit. A call that fails in the end may already have
    // enlarged the texture.
    while (nextShelfY_ + h + kGap > texture_->height()) {
        if (texture_->height() * 2 > maxHeight_) return false;
        texture_->Resize(width, texture_->height() * 2);
    }
    shelves_.push_back({nextShelfY_, h, w + kGap});
    outX = 0;
    outY = nextShelfY_;
    nextShelfY_ += h + kGap;
    return true;
}

const GlyphAtlas::Entry* GlyphAtlas::Get(const Font& font, uint32_t glyph) {
    const uint64_t key = Key(font, glyph);
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
    Font::SdfBitmap bm;
    Entry e;
    // A glyph that renders nothing, such as a space, is still stored with ink false, so it is not
    // rendered again.
    if (font.RenderSdf(glyph, kBaseSize, kSpread, bm)) {
        int x = 0, y = 0;
        if (!Allocate(bm.width, bm.height, x, y)) {
            // Reported once until the atlas is cleared. The dropped glyph gets no entry, so a
            // later call tries it again.
            if (!overflowed_)
                std::fprintf(stderr, "glyph atlas: full at %dx%d; glyphs come back next frame\n",
                             texture_->width(), texture_->height());
            overflowed_ = true;
            return nullptr;
        }
        std::vector<uint8_t>& px = texture_->pixels();
        for (int row = 0; row < bm.height; ++row)
            std::copy_n(bm.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bm.width, bm.width,
                        px.begin() + static_cast<std::ptrdiff_t>(y + row) * texture_->width() + x);
        texture_->MarkDirty();
        e.pixels = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(bm.width),
                    static_cast<float>(bm.height)};
        e.left = static_cast<float>(bm.left);
        e.top = static_cast<float>(bm.top);
        e.ink = true;
    }
    // An unordered_map does not move its elements when it grows, so this pointer outlasts later
    // insertions.
    return &entries_.emplace(key, e).first->second;
}

}  // namespace engine
