/*
 * Lays out a string in the widget's rectangle and turns its glyphs into quads. layout() does the
 * main work: it picks the size, shapes the text, cuts lines that do not fit and keeps the result;
 * Populate and drawnFontSize both go through it. The preferred sizes are measured apart from it,
 * at the plain fontSize and without truncation. Each of the three results is stored with a key of
 * the inputs it depends on, so changing a public field needs no notification: the next call sees a
 * different key and measures again.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/GlyphAtlasTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/WidgetVisit.h"

namespace engine {

TILERISE_COMPONENT(Text);

namespace {

Rect OwnRect(const Text& t) {
    const RectTransform* rt = t.rectTransform();
    return rt ? rt->rect() : Rect{};
}

// Drops the lines that do not fit the height (the first may be all there is room for).
void Truncate(TextLayout& l, float height, float lineSpacing) {
    // With line height 20 and spacing 1.5 the step is 30. In a height of 55 the second line ends
    // at 50 and stays, the third would end at 80 and goes, leaving a block 50 high.
    const float step = l.lineHeight * lineSpacing;
    size_t keep = 0;
    while (keep < l.lines.size() &&
           step * static_cast<float>(keep) + l.lineHeight <= height + 0.01f)
        ++keep;
    l.lines.resize(keep);
    // The widest line may be among those dropped, so the width is taken again from the rest.
    l.width = 0;
    for (const TextLine& line : l.lines) l.width = std::max(l.width, line.width);
    l.height = keep ? l.lineHeight + step * static_cast<float>(keep - 1) : 0;
}

}  // namespace

// These fields are inherited from Graphic, so their defaults for text have to be assigned here.
Text::Text() {
    color = {50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
    raycastTarget = false;
}

// Bold is a change of face name: "X-Regular" becomes "X-Bold". A name without that ending is
// returned as it is, so the bold style has no effect on it.
std::string Text::FaceName() const {
    if (fontStyle != FontStyle::Bold) return font;
    const std::string regular = "-Regular";
    if (font.size() > regular.size() &&
        font.compare(font.size() - regular.size(), regular.size(), regular) == 0)
        return font.substr(0, font.size() - regular.size()) + "-Bold";
    return font;
}

TextSettings Text::Settings(float size, float width) const {
    TextSettings s;
    s.font = FaceName();
    s.fontSize = size;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.width = width;
    s.lineSpacing = lineSpacing;
    s.language = language;
    return s;
}

// The small slack keeps float rounding from rejecting a text that fits exactly.
bool Text::Fits(const TextLayout& l, Rect r) const {
    return l.height <= r.height + 0.01f && l.width <= r.width + 0.01f;
}

float Text::preferredWidth() const {
    // The values follow the order of Key's fields. Inputs that cannot change this width are fixed
    // at zero or false, so resizing the rectangle does not cause a new measurement.
    const Key key{text,    FaceName(), static_cast<float>(fontSize),
                  0,       0,          lineSpacing,
                  false,   false,      false,
                  0,       0,          FontLibrary::version(),
                  language};
    if (!hasWidth_ || !(key == widthKey_)) {
        TextSettings s = Settings(static_cast<float>(fontSize), 0);
        // Paragraphs must stay on one line here whatever the overflow mode, as the width passed is
        // 0.
        s.wrap = false;
        preferredWidth_ = TextShaper::Layout(text, s).width;
        widthKey_ = key;
        hasWidth_ = true;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    // The height depends on the current width when wrapping, so a layout has to settle the width
    // before it reads this.
    const float width = OwnRect(*this).width;
    const Key key{text,
                  FaceName(),
                  static_cast<float>(fontSize),
                  width,
                  0,
                  lineSpacing,
                  horizontalOverflow == HorizontalWrapMode::Wrap,
                  false,
                  false,
                  0,
                  0,
                  FontLibrary::version(),
                  language};
    if (!hasHeight_ || !(key == heightKey_)) {
        preferredHeight_ =
            TextShaper::Layout(text, Settings(static_cast<float>(fontSize), width)).height;
        heightKey_ = key;
        hasHeight_ = true;
    }
    return preferredHeight_;
}

// The reference points at the cached layout, which a later call overwrites once an input has
// changed.
const TextLayout& Text::layout() const {
    const Rect r = OwnRect(*this);
    const bool truncate = verticalOverflow == VerticalWrapMode::Truncate;
    const Key key{text,
                  FaceName(),
                  static_cast<float>(fontSize),
                  r.width,
                  r.height,
                  lineSpacing,
                  horizontalOverflow == HorizontalWrapMode::Wrap,
                  resizeTextForBestFit,
                  truncate,
                  resizeTextMinSize,
                  resizeTextMaxSize,
                  FontLibrary::version(),
                  language};
    if (hasDrawn_ && key == drawnKey_) return drawn_;
    int size = fontSize;
    if (resizeTextForBestFit) {
        // The largest size that fits; the smallest when none does.
        int lo = std::min(resizeTextMinSize, resizeTextMaxSize),
            hi = std::max(resizeTextMinSize, resizeTextMaxSize);
        size = lo;
        while (lo <= hi) {
            // Binary search, relying on smaller sizes fitting whenever a larger one does. With
            // limits 10 and 40 it tries 25; if that fits it goes on to 33, otherwise to 17.
            const int mid = lo + (hi - lo) / 2;
            // A size that cuts a word between its letters does not fit either.
            const TextLayout l =
                TextShaper::Layout(text, Settings(static_cast<float>(mid), r.width));
            if (Fits(l, r) && !l.brokeWord) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    drawn_ = TextShaper::Layout(text, Settings(static_cast<float>(size), r.width));
    // Cutting comes after the size is chosen, so the search judges the whole text. Lines are still
    // lost when even the smallest size is too tall.
    if (truncate) Truncate(drawn_, r.height, lineSpacing);
    drawnSize_ = size;
    drawnKey_ = key;
    hasDrawn_ = true;
    return drawn_;
}

int Text::drawnFontSize() const {
    // Called for its side effect: it brings drawnSize_ up to date.
    layout();
    return drawnSize_;
}

void Text::Populate(UiDrawList& list, const WidgetState& state) {
    if (!rectTransform() || text.empty()) return;
    const TextLayout& l = layout();
    const Rect r = rectTransform()->rect();
    // y points up, so the top edge is y + height, lowered by a share of the spare height. A block
    // of 40 in a rectangle of 100 at y 0, anchored in the middle, starts at 100 - 60 * 0.5 = 70.
    const float top = r.y + r.height - (r.height - l.height) * VerticalFraction(alignment);
    const float across = HorizontalFraction(alignment);
    const Color c = DrawColor(state.alpha);
    const Matrix4x4 m = ScreenMatrix();
    for (const TextLine& line : l.lines) {
        // Each line is aligned by its own width. A centred line of 120 in a width of 100 starts at
        // -10 and so runs over both sides equally.
        const Vector2 pen{r.x + (r.width - line.width) * across, top - line.baseline};
        for (const TextGlyph& g : line.glyphs) {
            GlyphQuad q;
            if (!TextShaper::Quad(g, l.fontSize, q)) continue;
            const Rect at{pen.x + q.rect.x, pen.y + q.rect.y, q.rect.width, q.rect.height};
            AddLocalRect(list, state, m, at, q.uvBottomLeft, q.uvTopRight, c,
                         &GlyphAtlasTexture::Get(), true);
        }
    }
}

// The cached results are left out because they follow from these fields; a visitor that writes new
// values needs no reset, since the keys no longer match.
void Text::Properties(PropertyVisitor& v) {
    Graphic::Properties(v);
    v("text", text);
    v("font", font);
    v("language", language);
    v("fontStyle", fontStyle);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("horizontalOverflow", horizontalOverflow);
    v("verticalOverflow", verticalOverflow);
    v("lineSpacing", lineSpacing);
    v("resizeTextForBestFit", resizeTextForBestFit);
    v("resizeTextMinSize", resizeTextMinSize);
    v("resizeTextMaxSize", resizeTextMaxSize);
}

}  // namespace engine
