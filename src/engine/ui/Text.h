// A shaped text in a widget's rectangle.
#pragma once

#include <string>

#include "engine/text/TextShaper.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Every visible text of the interface: scores, labels, messages, descriptions. It lays its
// text out in its rectangle (wrapping at the width, or running over it), places the block by
// one of nine anchors, and draws the glyphs from the shared distance-field atlas. Its
// preferred width (one line per paragraph) and preferred height (wrapped at its width) are
// what layouts and scrolling code read. With best fit it picks the largest size between the
// two limits at which the text fits its rectangle. `raycastTarget` is off by default: a label
// over the board must not swallow the player's swipes; buttons take presses on their image.
class Text : public Graphic, public LayoutSource {
public:
    enum class FontStyle { Normal = 0, Bold = 1 };
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    std::string text;
    std::string font = FontLibrary::kRegular;
    // The language by English name whose fallback chain draws what the face lacks, for a text
    // shown in its own language (a language list); empty: the current language's chain.
    std::string language;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text();

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    // The size drawn: fontSize, or the best fit.
    int drawnFontSize() const;
    // The lines as drawn (wrapped, best fit and truncation applied).
    const TextLayout& layout() const;

    void Populate(UiDrawList& list, const WidgetState& state) override;
    void Properties(PropertyVisitor& v) override;

private:
    struct Key {
        std::string text, face;
        float size = 0, width = 0, height = 0, lineSpacing = 0;
        bool wrap = false, bestFit = false, truncate = false;
        int minSize = 0, maxSize = 0;
        uint64_t fonts = 0;
        std::string language;
        bool operator==(const Key&) const = default;
    };
    std::string FaceName() const;
    TextSettings Settings(float size, float width) const;
    bool Fits(const TextLayout& l, Rect r) const;

    mutable Key drawnKey_, widthKey_, heightKey_;
    mutable TextLayout drawn_;
    mutable int drawnSize_ = 0;
    mutable float preferredWidth_ = 0, preferredHeight_ = 0;
    mutable bool hasDrawn_ = false, hasWidth_ = false, hasHeight_ = false;
};

}  // namespace engine
