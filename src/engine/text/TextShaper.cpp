/*
 * Turns UTF-8 text into positioned glyphs, lines and textured quads. Layout splits the text at
 * newlines; each paragraph is decoded, shaped in runs of one face, and then cut into lines by
 * BreakParagraph using the glyphs' pen positions. Three kinds of index meet here: byte offsets
 * (clusters), character indices and glyph indices, and PlacedGlyph ties them together. Quad later
 * scales a glyph's atlas entry to the font size, and ShapeLine does both steps for a single line.
 */
#include "engine/text/TextShaper.h"

#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

struct Char {
    char32_t c;
    uint32_t offset;  // in the paragraph
};

// The paragraph's characters with their byte offsets.
std::vector<Char> Decode(std::string_view s) {
    std::vector<Char> out;
    for (size_t at = 0; at < s.size();) {
        const auto offset = static_cast<uint32_t>(at);
        out.push_back({Utf8::Next(s, at), offset});
    }
    return out;
}

// Invisible format characters (break opportunities, word joiners): shaping hides what a face
// lacks of them, so they never need a face of their own.
bool IsInvisible(char32_t c) { return c == 0x200b || c == 0x2060 || c == 0xfeff; }

// Combining accents, Thai vowel signs and tone marks above or below the letter, the zero-width
// joiner and non-joiner, and variation selectors.
bool IsMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036f) || (c >= 0x1ab0 && c <= 0x1aff) ||
           (c >= 0x1dc0 && c <= 0x1dff) || (c >= 0x20d0 && c <= 0x20ff) ||
           (c >= 0xfe20 && c <= 0xfe2f) || c == 0x0e31 || (c >= 0x0e34 && c <= 0x0e3a) ||
           (c >= 0x0e47 && c <= 0x0e4e) || c == 0x200c || c == 0x200d ||
           (c >= 0xfe00 && c <= 0xfe0f);
}

// Spaces may hang past the line's edge: they neither force a break nor count at the end of a
// line's width.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

struct PlacedGlyph {
    TextGlyph g;
    float pen;  // x of the pen before the glyph, from the paragraph's start
    size_t ch;  // index of its first character
};

// Shapes one paragraph into glyphs with their pen positions, a run per face.
std::vector<PlacedGlyph> ShapeParagraph(std::string_view para, const std::vector<Char>& chars,
                                        Font* primary, float size, std::string_view language) {
    // No entry is null as long as primary is not, because FaceFor falls back to it; the code below
    // dereferences them unchecked.
    std::vector<Font*> faces(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        // A combining mark stays with the face of the letter it sits on when that face has
        // it, an invisible character in any case.
        if (i > 0 &&
            (IsInvisible(chars[i].c) || (IsMark(chars[i].c) && faces[i - 1]->HasGlyph(chars[i].c))))
            faces[i] = faces[i - 1];
        else
            faces[i] = FontLibrary::FaceFor(chars[i].c, primary, language);
    }
    // Maps each byte to its character, since the shaper reports clusters as byte offsets. For
    // "aéb" with é in two bytes the entries are 0, 1, 1, 2, plus a spare one for the end offset.
    std::vector<size_t> charAt(para.size() + 1, 0);
    for (size_t i = 0; i < chars.size(); ++i) {
        const size_t end = i + 1 < chars.size() ? chars[i + 1].offset : para.size();
        for (size_t b = chars[i].offset; b < end; ++b) charAt[b] = i;
    }
    std::vector<PlacedGlyph> out;
    std::vector<Font::ShapedGlyph> shaped;
    float pen = 0;
    for (size_t start = 0; start < chars.size();) {
        size_t end = start + 1;
        while (end < chars.size() && faces[end] == faces[start]) ++end;
        const size_t byteEnd = end < chars.size() ? chars[end].offset : para.size();
        shaped.clear();
        // The run is passed as a range of the whole paragraph, so letters across a change of face
        // still serve as context.
        faces[start]->Shape(para, chars[start].offset, byteEnd, shaped);
        for (const Font::ShapedGlyph& s : shaped) {
            PlacedGlyph p;
            p.g.font = faces[start];
            p.g.glyph = s.glyph;
            p.g.cluster = s.cluster;
            p.g.advance = s.xAdvance * size;
            // Only the shaper's offset from the pen; MakeLine adds the pen once the line's start
            // is known.
            p.g.origin = {s.xOffset * size, s.yOffset * size};
            p.pen = pen;
            p.ch = charAt[std::min<size_t>(s.cluster, para.size())];
            // Runs on across faces, so pens of glyphs in different runs can be subtracted from
            // each other.
            pen += p.g.advance;
            out.push_back(p);
        }
        start = end;
    }
    return out;
}

// Emits glyphs [from, to) as a line whose start is the pen position of the first.
TextLine MakeLine(const std::vector<PlacedGlyph>& glyphs, const std::vector<Char>& chars,
                  size_t from, size_t to, uint32_t paraOffset) {
    TextLine line;
    const float x0 = from < glyphs.size() ? glyphs[from].pen : 0;
    for (size_t j = from; j < to; ++j) {
        TextGlyph g = glyphs[j].g;
        g.origin.x += glyphs[j].pen - x0;
        // From an offset in the paragraph to one in the whole text.
        g.cluster += paraOffset;
        line.glyphs.push_back(g);
        // Trailing spaces are left out, inner ones count through the pen of the glyph after them.
        // With letters 10 wide and spaces 5, "ab " measures 20 and "a b" 25.
        if (!IsSpace(chars[glyphs[j].ch].c))
            line.width = std::max(line.width, glyphs[j].pen - x0 + glyphs[j].g.advance);
    }
    return line;
}

// Fills lines greedily and adds at least one line even for an empty paragraph, which Layout needs
// to keep blank lines and to compute the height.
void BreakParagraph(const std::vector<PlacedGlyph>& glyphs, const std::vector<Char>& chars,
                    const TextSettings& s, uint32_t paraOffset, std::vector<TextLine>& lines,
                    bool& brokeWord) {
    if (!s.wrap || s.width <= 0) {
        lines.push_back(MakeLine(glyphs, chars, 0, glyphs.size(), paraOffset));
        return;
    }
    std::u32string text(chars.size(), U' ');
    for (size_t i = 0; i < chars.size(); ++i) text[i] = chars[i].c;
    const std::vector<bool> mayStart = LineBreaker::Opportunities(text);
    size_t start = 0;
    while (true) {
        // Zero can mean none because a break is recorded only at a glyph after the line's start.
        size_t lastBreak = 0;  // 0: none on this line yet
        size_t brk = glyphs.size();
        for (size_t j = start; j < glyphs.size(); ++j) {
            // Glyphs of one cluster belong together, so a line may start only at the first of
            // them.
            const bool newCluster = j > start && glyphs[j].g.cluster != glyphs[j - 1].g.cluster;
            if (newCluster && mayStart[glyphs[j].ch]) lastBreak = j;
            const float right = glyphs[j].pen - glyphs[start].pen + glyphs[j].g.advance;
            // The small tolerance keeps a text from wrapping through float rounding when the width
            // is exactly its own.
            if (right <= s.width + 0.001f || IsSpace(chars[glyphs[j].ch].c)) continue;
            // With glyphs 10 wide and a width of 50, "aaa bbb" overflows at glyph 5, whose right
            // edge is 60. The last break is glyph 4, so the first line takes glyphs 0 to 3 and the
            // next starts at the first b.
            if (lastBreak > start) {
                brk = lastBreak;
            } else {
                // A word wider than the line breaks before the cluster that overflows.
                brokeWord = true;
                size_t k = j;
                while (k > start && glyphs[k].g.cluster == glyphs[k - 1].g.cluster) --k;
                // When the very first cluster of the line is too wide, it is placed whole anyway:
                // each line takes at least one glyph, or the loop would never end.
                brk = k > start ? k : j + 1;
                while (brk < glyphs.size() && brk > 0 &&
                       glyphs[brk].g.cluster == glyphs[brk - 1].g.cluster)
                    ++brk;
            }
            break;
        }
        lines.push_back(MakeLine(glyphs, chars, start, brk, paraOffset));
        if (brk >= glyphs.size()) return;
        start = brk;
    }
}

// An unreadable face is replaced by the regular one; null only when that cannot be read either.
Font* PrimaryFace(const std::string& name) {
    if (Font* f = FontLibrary::Face(name)) return f;
    return FontLibrary::Face(FontLibrary::kRegular);
}

}  // namespace

// The metrics are filled in before the check for empty text, so a caller can still size an empty
// field; without a usable face only the font size is set.
TextLayout TextShaper::Layout(std::string_view text, const TextSettings& s) {
    TextLayout layout;
    layout.fontSize = s.fontSize;
    Font* primary = PrimaryFace(s.font);
    if (!primary) return layout;
    layout.ascent = primary->ascender() * s.fontSize;
    // The face gives the descender as negative; the layout keeps it as a positive distance.
    layout.descent = -primary->descender() * s.fontSize;
    layout.lineHeight = primary->lineHeight() * s.fontSize;
    if (text.empty()) return layout;

    // The bound includes text.size() so that a final newline yields an empty last line: "a\n"
    // makes two lines.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(start, end - start);
        // Accepts "\r\n" endings; dropping the last byte leaves the other offsets unchanged.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        const std::vector<Char> chars = Decode(para);
        const std::vector<PlacedGlyph> glyphs =
            ShapeParagraph(para, chars, primary, s.fontSize, s.language);
        BreakParagraph(glyphs, chars, s, static_cast<uint32_t>(start), layout.lines,
                       layout.brokeWord);
        start = end + 1;
        if (end == text.size()) break;
    }
    // The line gap is split evenly above and below. With ascent 15, descent 5, line height 24 and
    // spacing 1.5, the baselines are at 17 and 53 and two lines are 60 high: the spacing stretches
    // the steps, not the first line.
    const float gapAbove = (layout.lineHeight - layout.ascent - layout.descent) / 2;
    const float step = layout.lineHeight * s.lineSpacing;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        layout.lines[i].baseline = gapAbove + layout.ascent + step * static_cast<float>(i);
        layout.width = std::max(layout.width, layout.lines[i].width);
    }
    // Text is not empty here and each paragraph added a line, so the subtraction cannot wrap
    // around.
    layout.height = layout.lineHeight + step * static_cast<float>(layout.lines.size() - 1);
    return layout;
}

// Returns false when there is nothing to draw: no face, no ink, or no room in the atlas. The
// texture coordinates fit the atlas at its present size.
bool TextShaper::Quad(const TextGlyph& g, float fontSize, GlyphQuad& out) {
    if (!g.font) return false;
    GlyphAtlas& atlas = GlyphAtlas::Instance();
    const GlyphAtlas::Entry* e = atlas.Get(*g.font, g.glyph);
    if (!e || !e->ink) return false;
    // Atlas entries are measured at the base size of 42, so a 21 pixel font halves them.
    const float k = fontSize / static_cast<float>(GlyphAtlas::kBaseSize);
    const Rect px = e->pixels;
    const float top = g.origin.y + e->top * k;
    out.rect = {g.origin.x + e->left * k, top - px.height * k, px.width * k, px.height * k};
    // Atlas rows run downwards while the quad's y runs up, so the bottom edge takes the larger
    // row.
    out.uvBottomLeft = atlas.Uv(px.x, px.y + px.height);
    out.uvTopRight = atlas.Uv(px.x + px.width, px.y);
    out.cluster = g.cluster;
    return true;
}

ShapedLine TextShaper::ShapeLine(std::string_view text, float fontSize, const std::string& font) {
    std::string flat(text);
    // Newlines are removed, not turned into spaces: "a\nb" is shaped as "ab".
    std::erase(flat, '\n');
    TextSettings s;
    s.font = font;
    s.fontSize = fontSize;
    const TextLayout layout = Layout(flat, s);
    ShapedLine out;
    out.ascent = layout.ascent;
    out.descent = layout.descent;
    if (layout.lines.empty()) return out;
    out.width = layout.lines[0].width;
    // Render every glyph first: the atlas may grow, which moves texture coordinates.
    for (const TextGlyph& g : layout.lines[0].glyphs) {
        if (g.font) GlyphAtlas::Instance().Get(*g.font, g.glyph);
    }
    for (const TextGlyph& g : layout.lines[0].glyphs) {
        GlyphQuad q;
        if (Quad(g, fontSize, q)) out.quads.push_back(q);
    }
    return out;
}

}  // namespace engine
