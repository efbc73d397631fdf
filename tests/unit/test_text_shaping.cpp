// Text from characters to glyphs: shaping order and advances, line breaks and wrapping,
// preferred heights, the glyph atlas growing, and characters the face lacks.
#include <filesystem>
#include <string>

#include "UiTest.h"
#include "engine/core/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GlyphAtlasTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// A system font that may not be installed; the one test that uses it checks for the file and skips
// otherwise.
constexpr const char* kThaiFace = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";

// Faces, the fallback chain and the atlas are global state, so the fixture resets them around each
// test, and a test may shrink the atlas or set a chain without affecting the next.
class TextTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Resources::SetSearchPaths({std::string(TILERISE_SOURCE_DIR) + "/assets"});
        FontLibrary::Reset();
        // With an empty chain, a character the face lacks stays missing unless the test sets up a
        // fallback itself.
        FontLibrary::SetFallbackChain(std::vector<std::string>{});
        GlyphAtlas::Reset();
    }
    // Undoes the set-up in reverse, with the interface base class last.
    void TearDown() override {
        FontLibrary::Reset();
        GlyphAtlas::Reset();
        UiTest::TearDown();
    }

    // A wrapWidth of 0 turns wrapping off, so the text breaks only at its own newlines.
    static TextLayout Lay(const std::string& text, float size, float wrapWidth = 0,
                          float spacing = 1) {
        TextSettings s;
        s.fontSize = size;
        s.wrap = wrapWidth > 0;
        s.width = wrapWidth;
        s.lineSpacing = spacing;
        return TextShaper::Layout(text, s);
    }

    // The text each line shows, cut from the original by the lines' first clusters.
    static std::vector<std::string> LineTexts(const std::string& text, const TextLayout& l) {
        std::vector<std::string> out;
        for (size_t i = 0; i < l.lines.size(); ++i) {
            // An empty line has no glyph to take a position from, so it starts at the end of the
            // text and is cut as "". For "a\n\nb" the first line runs from 0 to the next line that
            // has glyphs, at 3, which gives "a\n\n" and after trimming "a".
            const size_t from =
                l.lines[i].glyphs.empty() ? text.size() : l.lines[i].glyphs.front().cluster;
            size_t to = text.size();
            for (size_t k = i + 1; k < l.lines.size() && to == text.size(); ++k)
                if (!l.lines[k].glyphs.empty()) to = l.lines[k].glyphs.front().cluster;
            // The cut still contains the space or newline at which the line broke, so those are
            // trimmed off the end. A carriage return is kept.
            std::string line = text.substr(from, to - from);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace

TEST_F(TextTest, ShapingTileRiseGivesItsGlyphsInOrderWithAdvancingPens) {
    const TextLayout l = Lay("Tile Rise", 60);
    ASSERT_EQ(l.lines.size(), 1u);
    const std::vector<TextGlyph>& g = l.lines[0].glyphs;
    // Nine characters with the space included, each one byte long, so glyph i comes from byte i.
    ASSERT_EQ(g.size(), 9u);
    for (size_t i = 0; i < g.size(); ++i) {
        EXPECT_EQ(g[i].cluster, i);
        // Glyph 0 is the font's missing-glyph box.
        EXPECT_NE(g[i].glyph, 0u) << "the face has every letter";
        EXPECT_GT(g[i].advance, 0);
        if (i > 0) {
            EXPECT_GT(g[i].origin.x, g[i - 1].origin.x);
        }
    }
    EXPECT_EQ(g[4].font, FontLibrary::Face(FontLibrary::kRegular));
    // A line's width is the last glyph's pen position plus its advance.
    EXPECT_NEAR(l.lines[0].width, g[8].origin.x + g[8].advance, 0.01);
    // Shaped in ems: twice the size is exactly twice as wide.
    EXPECT_NEAR(Lay("Tile Rise", 120).width, 2 * l.width, 0.01);
    EXPECT_NEAR(l.lineHeight, 60 * FontLibrary::Face(FontLibrary::kRegular)->lineHeight(), 1e-3);
    EXPECT_GT(Lay("Tile Rise", 60).width, Lay("Tile", 60).width);
}

TEST_F(TextTest, WrappingBreaksBetweenWordsWithinTheWidth) {
    const std::string text = "one two three four five six seven";
    const float full = Lay(text, 40).width;
    struct Case {
        float width;
        size_t minLines, maxLines;
    };
    for (const Case& c :
         {Case{full * 0.3f, 3, 7}, Case{full * 0.55f, 2, 3}, Case{full + 1, 1, 1}}) {
        const TextLayout l = Lay(text, 40, c.width);
        EXPECT_GE(l.lines.size(), c.minLines) << c.width;
        EXPECT_LE(l.lines.size(), c.maxLines) << c.width;
        std::string joined;
        for (size_t i = 0; i < l.lines.size(); ++i) {
            EXPECT_LE(l.lines[i].width, c.width + 0.01f) << "line " << i;
            // Trailing spaces are already trimmed here, so joining with single spaces rebuilds the
            // text. A word cut in two would gain a space and no longer match.
            const std::string line = LineTexts(text, l)[i];
            EXPECT_EQ(line.front() == ' ', false) << "no line starts with a space";
            joined += (i ? " " : "") + line;
        }
        EXPECT_EQ(joined, text) << "words are never cut at a width " << c.width;
    }
}

TEST_F(TextTest, AWordWiderThanTheLineBreaksInsideIt) {
    const std::string word = "Skyscrapers";
    // The word is two and a half lines wide, so it needs at least three.
    const float width = Lay(word, 40).width / 2.5f;
    const TextLayout l = Lay(word, 40, width);
    ASSERT_GE(l.lines.size(), 3u);
    std::string joined;
    // Joined without spaces, since the breaks are inside the word: no letter may be lost or
    // repeated.
    for (const std::string& line : LineTexts(word, l)) joined += line;
    EXPECT_EQ(joined, word);
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, width + 0.01f);
}

TEST_F(TextTest, AZeroWidthSpaceMarksABreakAndDrawsNothing) {
    const std::string text = "Thai\u200Bwords";  // how scripts without spaces mark breaks
    const TextLayout one = Lay(text, 40);
    ASSERT_EQ(one.lines.size(), 1u);
    // Clusters are byte offsets. "Thai" takes 0 to 3 and the zero-width space takes three bytes
    // from 4, so "words" starts at 7.
    const TextGlyph& zwsp = one.lines[0].glyphs[4];
    EXPECT_EQ(zwsp.cluster, 4u);
    EXPECT_NE(zwsp.glyph, 0u) << "no missing-glyph box";
    EXPECT_FLOAT_EQ(zwsp.advance, 0);
    // One unit less than the full width forces a break, and the zero-width space is the only place
    // for it between the two words.
    const TextLayout two = Lay(text, 40, one.width - 1);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines[1].glyphs.front().cluster, 7u) << "the second line starts at \"words\"";
}

TEST_F(TextTest, LineBreaksStartNewLinesOneLineHeightApart) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A blank line counts as a line, and a newline at the end opens an empty last one. Only "\n"
    // breaks: the "\r" before it stays in its line's text.
    const Case cases[] = {
        {"Tile\nRise", {"Tile", "Rise"}},
        {"a\n\nb", {"a", "", "b"}},
        {"end\n", {"end", ""}},
        {"crlf\r\nline", {"crlf\r", "line"}},
    };
    for (const Case& c : cases) {
        const TextLayout l = Lay(c.text, 50, 0, 1.5f);
        ASSERT_EQ(l.lines.size(), c.lines.size()) << c.text;
        EXPECT_EQ(LineTexts(c.text, l), c.lines);
        for (size_t i = 1; i < l.lines.size(); ++i)
            EXPECT_NEAR(l.lines[i].baseline - l.lines[i - 1].baseline, l.lineHeight * 1.5f, 1e-3)
                << c.text;
        // The first line takes one line height and each later one the spaced height: three lines
        // at 1.5 make 1 + 1.5 * 2 = 4 line heights.
        EXPECT_NEAR(l.height, l.lineHeight * (1 + 1.5f * float(l.lines.size() - 1)), 1e-3)
            << c.text;
    }
    const TextLayout two = Lay("Tile\nRise", 50);
    EXPECT_EQ(two.lines[1].glyphs.front().cluster, 5u);
    EXPECT_FLOAT_EQ(two.lines[1].glyphs.front().origin.x, 0) << "each line starts at its own left";
    // Empty text has no line at all, unlike the empty line after a final newline.
    EXPECT_TRUE(Lay("", 50).lines.empty());
}

TEST_F(TextTest, APreferredHeightGrowsWithItsLines) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = Widget("Text", canvas, enginetest::At(0, 0, 300, 50));
    Text* t = g->AddComponent<Text>();
    t->fontSize = 40;
    const float line = Lay("x", 40).lineHeight;
    float last = 0;
    // The last text has as many newlines as the one before it, so it can only be taller by
    // wrapping at the widget's 300 units.
    for (const char* text :
         {"x", "x\nx", "x\nx\nx", "x\nx\nx plus a long tail that has to wrap twice over"}) {
        t->text = text;
        EXPECT_GT(t->preferredHeight(), last) << text;
        last = t->preferredHeight();
    }
    t->text = "x\nx\nx";
    EXPECT_NEAR(t->preferredHeight(), 3 * line, 1e-3);
    // Turns wrapping off, so the long text keeps one line's height and its preferred width passes
    // the widget's 300.
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    t->text = "a line far too long for three hundred units";
    EXPECT_NEAR(t->preferredHeight(), line, 1e-3) << "overflowing text stays on one line";
    EXPECT_GT(t->preferredWidth(), 300);
}

TEST_F(TextTest, AColumnOfTextGrowsWithItsText) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* content = Widget("Content", canvas, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 0}});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    // The first two paddings leave the text 480 of the column's 500 units, and the other two add
    // 50 to the height.
    column->padding = {10, 10, 20, 30};
    content->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    Text* t = Widget("Text", content, {})->AddComponent<Text>();
    t->fontSize = 36;
    t->text = "A short line.";
    // The layout is worked out during a frame, so sizes are read only after one has run, here and
    // after the text changes.
    Frames(1);
    const float one = RectOf(content)->rect().height;
    EXPECT_NEAR(one, 20 + Lay("x", 36).lineHeight + 30, 1e-3);
    t->text =
        "A much longer description of the building that wraps over several lines of the column.";
    Frames(1);
    EXPECT_GT(RectOf(content)->rect().height, one + Lay("x", 36).lineHeight);
    EXPECT_NEAR(RectOf(t->gameObject())->rect().width, 480, 1e-3)
        << "the column sets the text's width";
    EXPECT_NEAR(RectOf(content)->rect().height, 50 + t->preferredHeight(), 1e-3);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    GameObject* canvas = MakeCanvas("Canvas");
    Text* t = Widget("Text", canvas, enginetest::At(0, 0, 400, 60))->AddComponent<Text>();
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 80;
    t->text = "Score";
    // A size strictly between the limits shows that the height of 60 decided it and not one of the
    // bounds.
    const int size = t->drawnFontSize();
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 80);
    EXPECT_LE(t->layout().height, 60.01f);
    EXPECT_GT(Lay("Score", float(size + 1)).height, 60) << "one size larger would not fit";
}

// A button two lines high fits "Wiederherstellen" at a large size only by cutting it.
TEST_F(TextTest, BestFitShrinksALongWordRatherThanCuttingIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    Text* t = Widget("Text", canvas, enginetest::At(0, 0, 300, 100))->AddComponent<Text>();
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 48;
    t->text = "Wiederherstellen";
    const TextLayout& l = t->layout();
    // Two lines would fit the height of 100, so height alone would accept a cut word. One line and
    // an unset brokeWord show that the width was respected too.
    EXPECT_EQ(l.lines.size(), 1u);
    EXPECT_FALSE(l.brokeWord);
    EXPECT_LE(l.width, 300.01f);
    EXPECT_TRUE(Lay("Wiederherstellen", 48).width > 300) << "the fixture must need the shrink";
}

TEST_F(TextTest, TheAtlasGrowsWhenFullWithoutLosingEarlierGlyphs) {
    // Starts small, so that one alphabet is enough to fill it.
    GlyphAtlas::Reset(256, 64);
    Font* face = FontLibrary::Face(FontLibrary::kRegular);
    ASSERT_NE(face, nullptr);
    // Copied, so it keeps the position from before the growth for the comparison at the end.
    const GlyphAtlas::Entry first = *GlyphAtlas::Instance().Get(*face, face->GlyphIndex('A'));
    ASSERT_TRUE(first.ink);
    // Looks up the atlas on each call and steps through rows by its current width, so the same
    // rectangle can be read before and after the growth.
    auto pixelsOf = [](const GlyphAtlas::Entry& e) {
        const GlyphAtlas& atlas = GlyphAtlas::Instance();
        std::vector<uint8_t> out;
        for (int y = int(e.pixels.y); y < int(e.pixels.y + e.pixels.height); ++y)
            for (int x = int(e.pixels.x); x < int(e.pixels.x + e.pixels.width); ++x)
                out.push_back(atlas.pixels()[size_t(y) * size_t(atlas.width()) + size_t(x)]);
        return out;
    };
    const std::vector<uint8_t> before = pixelsOf(first);
    const uint64_t generation = GlyphAtlas::Instance().generation();

    const ShapedLine many =
        TextShaper::ShapeLine("BCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 30);
    // 25 capitals without A, 26 small letters and 10 digits make 61.
    EXPECT_EQ(many.quads.size(), 61u);
    const GlyphAtlas& atlas = GlyphAtlas::Instance();
    EXPECT_GE(atlas.height(), 512);
    // A power of two has a single bit set, so it shares none with the number below it: 512 & 511
    // is 0. The height started at 64, and three doublings give 512.
    EXPECT_EQ(atlas.height() & (atlas.height() - 1), 0) << "grown by doubling";
    EXPECT_EQ(atlas.width(), 256);
    EXPECT_EQ(atlas.generation(), generation) << "nothing was thrown away";
    const GlyphAtlas::Entry* again = GlyphAtlas::Instance().Get(*face, face->GlyphIndex('A'));
    EXPECT_EQ(again->pixels, first.pixels);
    EXPECT_EQ(pixelsOf(*again), before);
    // Texture coordinates come from the size as it is now.
    const ShapedLine a = TextShaper::ShapeLine("A", 30);
    ASSERT_EQ(a.quads.size(), 1u);
    EXPECT_FLOAT_EQ(a.quads[0].uvBottomLeft.y,
                    (first.pixels.y + first.pixels.height) / float(atlas.height()));
}

// The renderer draws a copy of the atlas: after every kind of change it shows the same pixels.
TEST_F(TextTest, TheDrawnTextureFollowsTheAtlas) {
    // The reference is held through every reset and growth below, so the texture must stay the
    // same object while its size and pixels change.
    const Texture& texture = GlyphAtlasTexture::Get();
    auto same = [&] {
        const GlyphAtlas& atlas = GlyphAtlas::Instance();
        return texture.width() == atlas.width() && texture.height() == atlas.height() &&
               texture.pixels() == atlas.pixels();
    };
    GlyphAtlas::Reset(256, 64);
    EXPECT_TRUE(same()) << "a reset";
    // The version has to rise with the pixels, since comparing pixels alone would not show that
    // the renderer is told about the change.
    uint64_t version = texture.version();
    TextShaper::ShapeLine("Tile Rise", 30);
    EXPECT_TRUE(same()) << "new glyphs";
    EXPECT_GT(texture.version(), version) << "the renderer uploads it again";
    TextShaper::ShapeLine("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 30);
    EXPECT_GT(GlyphAtlas::Instance().height(), 64);
    EXPECT_TRUE(same()) << "a grown atlas";
    version = texture.version();
    GlyphAtlas::Instance().Clear();
    EXPECT_TRUE(same()) << "a clear";
    EXPECT_GT(texture.version(), version);
    GlyphAtlas::Reset();
    EXPECT_TRUE(same()) << "a reset to the full size";
}

TEST_F(TextTest, AFullAtlasDropsGlyphsAndStartsAfreshNextFrame) {
    // The height starts at its limit of 64, so this atlas can fill up but not grow.
    GlyphAtlas::Reset(128, 64, 64);
    GameObject* canvas = MakeCanvas("Canvas");
    Text* t = Widget("Text", canvas, enginetest::At(0, 0, 1000, 100))->AddComponent<Text>();
    t->fontSize = 30;
    t->text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    UiDrawList list;
    BuildInterfaceDrawList(list);
    EXPECT_TRUE(GlyphAtlas::Instance().overflowed());
    // Each glyph is a quad of two triangles, six indices. Some of the 26 letters must be drawn and
    // some dropped.
    const size_t drawn = list.indices.size() / 6;
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, 26u);
    t->text = "Z";
    // Building the list again stands for the next frame, where the overflowed atlas is emptied
    // before new glyphs are added.
    BuildInterfaceDrawList(list);
    EXPECT_EQ(list.indices.size() / 6, 1u) << "the cleared atlas has room again";
    EXPECT_FALSE(GlyphAtlas::Instance().overflowed());
}

TEST_F(TextTest, ACharacterTheFaceLacksComesFromTheFallbackChain) {
    if (!std::filesystem::exists(kThaiFace)) GTEST_SKIP() << "needs fonts-noto-core";
    FontLibrary::AddFace("NotoSansThai-Regular", kThaiFace);
    const std::string text = "a\u0E01";  // a Latin letter and KO KAI
    Font* latin = FontLibrary::Face(FontLibrary::kRegular);
    // The test means something only if the Latin face really lacks the character.
    ASSERT_FALSE(latin->HasGlyph(0x0E01));

    TextLayout l = Lay(text, 40);
    ASSERT_EQ(l.lines[0].glyphs.size(), 2u);
    EXPECT_EQ(l.lines[0].glyphs[1].font, latin) << "no chain: the face's own missing-glyph box";
    EXPECT_EQ(l.lines[0].glyphs[1].glyph, 0u);

    FontLibrary::SetLanguageFaces("Thai", {"NotoSansThai-Regular"});
    FontLibrary::SetFallbackChain("Thai");
    EXPECT_EQ(FontLibrary::FallbackChain().front(), "NotoSansThai-Regular");
    // Laid out again after the chain has changed: the same text must now pick the new face and not
    // repeat the earlier result.
    l = Lay(text, 40);
    ASSERT_EQ(l.lines[0].glyphs.size(), 2u);
    EXPECT_EQ(l.lines[0].glyphs[0].font, latin);
    EXPECT_EQ(l.lines[0].glyphs[1].font->name(), "NotoSansThai-Regular");
    EXPECT_NE(l.lines[0].glyphs[1].glyph, 0u);
    EXPECT_GT(l.lines[0].glyphs[1].origin.x, 0);

    // A Thai vowel mark stays with its consonant's face and shares its cluster.
    l = Lay("\u0E01\u0E31", 40);
    ASSERT_EQ(l.lines[0].glyphs.size(), 2u);
    EXPECT_EQ(l.lines[0].glyphs[1].font, l.lines[0].glyphs[0].font);
    // The mark starts at byte 3 of the text but reports 0, the start of its consonant, so the two
    // count as one unit.
    EXPECT_EQ(l.lines[0].glyphs[1].cluster, 0u);
}
