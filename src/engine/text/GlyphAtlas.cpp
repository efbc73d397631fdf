/*
 * Packs rendered glyph bitmaps into one growing byte image and remembers where each one lies. Get
 * is the way in: it returns a stored entry, or renders the glyph, finds room through Allocate,
 * copies the rows and reports the changed area to the listener. Growth keeps the positions in
 * pixels but changes texture coordinates, while Clear and Reset drop the entries and raise the
 * generation.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/Font.h"

namespace engine {

namespace {

// Glyphs sit this far apart so that filtering never reads a neighbour.
constexpr int kGap = 1;

std::unique_ptr<GlyphAtlas>& Slot() {
    static std::unique_ptr<GlyphAtlas> atlas;
    return atlas;
}

GlyphAtlas::PixelsListener& Listener() {
    static GlyphAtlas::PixelsListener listener;
    return listener;
}

Rect Whole(const GlyphAtlas& atlas) {
    return {0, 0, static_cast<float>(atlas.width()), static_cast<float>(atlas.height())};
}

// Font id in the high 32 bits, glyph number in the low ones: font 3, glyph 5 gives
// 0x0000000300000005.
uint64_t Key(const Font& font, uint32_t glyph) {
    return (static_cast<uint64_t>(font.id()) << 32) | glyph;
}

}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : width_(width),
      height_(height),
      maxHeight_(std::max(maxHeight, height)),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

GlyphAtlas& GlyphAtlas::Instance() {
    if (!Slot()) Slot().reset(new GlyphAtlas(kStartSize, kStartSize, kMaxHeight));
    return *Slot();
}

void GlyphAtlas::Reset(int width, int height, int maxHeight) {
    const uint64_t next = Slot() ? Slot()->generation_ + 1 : 1;
    Slot().reset(new GlyphAtlas(width, height, maxHeight));
    // Set before the listener runs, and continued from the old atlas, so entries cached from that
    // one are seen as stale.
    Slot()->generation_ = next;
    Slot()->Changed(Whole(*Slot()));
}

void GlyphAtlas::SetPixelsListener(PixelsListener listener) { Listener() = std::move(listener); }

void GlyphAtlas::Changed(const Rect& changed) const {
    if (Listener()) Listener()(*this, changed);
}

// Divides by the current size, so a result holds only until the next growth: row 512 is 0.5 at
// height 1024 but 0.25 at 2048.
Vector2 GlyphAtlas::Uv(float px, float py) const {
    return {px / static_cast<float>(width_), py / static_cast<float>(height_)};
}

void GlyphAtlas::Clear() {
    entries_.clear();
    shelves_.clear();
    nextShelfY_ = 0;
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    ++generation_;
    overflowed_ = false;
    Changed(Whole(*this));
}

// Shelf packing: a glyph goes on the first shelf tall enough (and not much taller) with room
// left, else on a new shelf; when no shelf fits below the last, the texture grows.
bool GlyphAtlas::Allocate(int w, int h, int& outX, int& outY) {
    // Growth adds height only, so a glyph too wide now would never fit.
    if (w + kGap > width_) return false;
    // The glyph must fill at least three quarters of the shelf's height, to limit waste: a shelf
    // 40 high takes heights 30 to 40.
    for (Shelf& s : shelves_)
        if (h <= s.height && h * 4 >= s.height * 3 && s.x + w + kGap <= width_) {
            outX = s.x;
            outY = s.y;
            s.x += w + kGap;
            return true;
        }
    while (nextShelfY_ + h + kGap > height_) {
        if (height_ * 2 > maxHeight_) return false;
        // Rows run from the top, so the glyphs already placed keep their pixels.
        height_ *= 2;
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
        Changed(Whole(*this));
    }
    // The shelf's x is its next free column, here just past the new glyph and its gap.
    shelves_.push_back({nextShelfY_, h, w + kGap});
    outX = 0;
    outY = nextShelfY_;
    nextShelfY_ += h + kGap;
    return true;
}

// The pointer stays valid while other glyphs are added, since unordered_map does not move its
// elements, but not past Clear or Reset.
const GlyphAtlas::Entry* GlyphAtlas::Get(const Font& font, uint32_t glyph) {
    const uint64_t key = Key(font, glyph);
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
    Font::SdfBitmap bm;
    Entry e;
    if (font.RenderSdf(glyph, kBaseSize, kSpread, bm)) {
        int x = 0, y = 0;
        if (!Allocate(bm.width, bm.height, x, y)) {
            if (!overflowed_)
                engine::LogError("glyph atlas: full at {}x{}; glyphs come back next frame", width_,
                                 height_);
            // Nothing is stored for the dropped glyph, so a later call tries again; the flag
            // limits the message to one until Clear.
            overflowed_ = true;
            return nullptr;
        }
        for (int row = 0; row < bm.height; ++row)
            std::copy_n(bm.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bm.width, bm.width,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * width_ + x);
        e.pixels = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(bm.width),
                    static_cast<float>(bm.height)};
        Changed(e.pixels);
        e.left = static_cast<float>(bm.left);
        e.top = static_cast<float>(bm.top);
        e.ink = true;
    }
    // Glyphs without an outline are stored too, with ink false, so they are not rendered again at
    // each request.
    return &entries_.emplace(key, e).first->second;
}

}  // namespace engine
