/*
 * Turns the bytes of a font file into shaped glyph runs and distance-field bitmaps. FromBytes
 * opens one FreeType face and builds a HarfBuzz font on it; Shape yields glyph indices with
 * positions in ems, and those indices are what RenderSdf takes. The const methods still change
 * shared state: RenderSdf sets the face's size and overwrites its glyph slot, and the spread
 * belongs to the one library under all fonts. Calls therefore must not overlap between threads.
 */
#include "engine/text/Font.h"

#include <ft2build.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <hb-ft.h>
#include <hb.h>

namespace engine {

namespace {

// One FreeType library for the run; faces never outlive it (it is never closed).
FT_Library Library() {
    // A failed start is remembered as null and not retried, so FromBytes then returns nullptr for
    // every font.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            engine::LogError("fonts: FreeType could not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// The spread is a property of FreeType's renderer modules, not of a face, so the last value set
// holds for all fonts and is sent again only when it changes.
void SetSpread(int spread) {
    static int current = -1;
    if (spread == current) return;
    FT_Int value = spread;
    FT_Property_Set(Library(), "sdf", "spread", &value);
    FT_Property_Set(Library(), "bsdf", "spread", &value);
    current = spread;
}

uint32_t gNextFontId = 1;

}  // namespace

// The destructor body runs before bytes is destroyed, so the face is released while its memory
// still exists. The null checks let a half-built Impl be dropped from FromBytes.
struct Font::Impl {
    std::string bytes;  // FreeType reads the face from here for as long as it lives
    FT_Face face = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    int pixelSize = 0;

    ~Impl() {
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (face) FT_Done_Face(face);
    }
};

Font::Font(std::string name, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), id_(gNextFontId++), impl_(std::move(impl)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::string name, std::string bytes) {
    if (!Library() || bytes.empty()) return nullptr;
    auto impl = std::make_unique<Impl>();
    // Moved into the heap-allocated Impl before the face is opened, because the face keeps a
    // pointer into this string.
    impl->bytes = std::move(bytes);
    if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(impl->bytes.data()),
                           static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face) != 0 ||
        !FT_IS_SCALABLE(impl->face)) {
        return nullptr;
    }
    impl->hbFace = hb_ft_face_create_referenced(impl->face);
    impl->hbFont = hb_font_create(impl->hbFace);
    const int upem = static_cast<int>(impl->face->units_per_EM);
    // Makes HarfBuzz answer in font units, which Shape divides by the em: an advance of 1024 with
    // 2048 units gives 0.5.
    hb_font_set_scale(impl->hbFont, upem, upem);
    return std::unique_ptr<Font>(new Font(std::move(name), std::move(impl)));
}

uint32_t Font::GlyphIndex(char32_t c) const {
    return FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(c));
}

float Font::ascender() const {
    return static_cast<float>(impl_->face->ascender) / impl_->face->units_per_EM;
}
float Font::descender() const {
    return static_cast<float>(impl_->face->descender) / impl_->face->units_per_EM;
}
// The descender is normally negative: height 2500, ascender 1900 and descender -500 leave 100
// units, or 0.05 of a 2000-unit em.
float Font::lineGap() const {
    const FT_Face f = impl_->face;
    return static_cast<float>(f->height - (f->ascender - f->descender)) / f->units_per_EM;
}

void Font::Shape(std::string_view paragraph, size_t begin, size_t end,
                 std::vector<ShapedGlyph>& out) const {
    if (end <= begin) return;
    hb_buffer_t* buf = hb_buffer_create();
    // Passing the whole paragraph lets HarfBuzz see the context around the run, and makes clusters
    // byte offsets from the paragraph's start, not from begin.
    hb_buffer_add_utf8(buf, paragraph.data(), static_cast<int>(paragraph.size()),
                       static_cast<unsigned>(begin), static_cast<int>(end - begin));
    hb_buffer_guess_segment_properties(buf);
    hb_shape(impl_->hbFont, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    const float em = static_cast<float>(impl_->face->units_per_EM);
    for (unsigned i = 0; i < count; ++i)
        out.push_back({info[i].codepoint, info[i].cluster, pos[i].x_advance / em,
                       pos[i].x_offset / em, pos[i].y_offset / em});
    hb_buffer_destroy(buf);
}

// False means a failure or a glyph without ink, such as a space; out is then left untouched.
bool Font::RenderSdf(uint32_t glyph, int pixelSize, int spread, SdfBitmap& out) const {
    FT_Face f = impl_->face;
    if (impl_->pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        impl_->pixelSize = pixelSize;
    }
    SetSpread(spread);
    if (FT_Load_Glyph(f, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = f->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours <= 0) return false;
    // The field comes from the coverage bitmap: FreeType's exact distance to the outline costs
    // milliseconds a glyph, which a screen of new CJK characters would feel as a stall.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
        FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0) return false;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // A negative pitch stores the bottom row first: with 3 rows and pitch -8, row 0 starts at
        // byte 16. Copying only width bytes drops any row padding.
        const unsigned char* row =
            bm.pitch >= 0 ? bm.buffer + y * bm.pitch : bm.buffer + (out.height - 1 - y) * -bm.pitch;
        std::copy_n(row, out.width,
                    out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return true;
}

}  // namespace engine
