// What the interface hands the renderer: quads for simple, sliced and filled images, glyph
// quads for texts, canvases in sorting order, masks as clip rectangles and faded groups; and
// atlases read from committed art.
#include <fstream>
#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "DrawnQuads.h"
#include "ScratchDir.h"
#include "UiTest.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlasTexture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;
using enginetest::At;
using enginetest::Quad;
using enginetest::Quads;

namespace {

// Compares each side to within a hundredth, because the rectangles come out of float layout and
// slicing. The story is printed with every side that fails, which tells apart the several
// rectangles one test may check.
void ExpectRect(Rect got, Rect want, const std::string& story) {
    EXPECT_NEAR(got.x, want.x, 0.01) << story;
    EXPECT_NEAR(got.y, want.y, 0.01) << story;
    EXPECT_NEAR(got.width, want.width, 0.01) << story;
    EXPECT_NEAR(got.height, want.height, 0.01) << story;
}

// Fixture for the drawing tests: a test places widgets on the canvas, calls Draw and checks the
// quads it gets back. The expected numbers all come from the one sprite made in SetUp, so changing
// its rectangle or borders changes the expected texture coordinates and slices in nearly every
// image test.
class UiDrawingTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        // The base set-up runs before any object is made, and TearDown mirrors it by calling the
        // base last.
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        // A 100 x 50 sprite at (20, 10) of a 200 x 100 texture, borders 10 left, 5 below,
        // 30 right, 15 above.
        texture = std::make_shared<Texture>("skin", 200, 100);
        atlas = std::make_shared<SpriteAtlas>("Test/Skin", texture);
        // The sprite's rectangle counts rows from the top of the texture, while rectangles on the
        // canvas count up from the bottom; the borders are in the order left, bottom, right, top.
        atlas->AddSprite("frame", {20, 10, 100, 50}, {10, 5, 30, 15});
        SpriteAtlas::Register("Test/Skin", atlas);
    }
    // The atlas registry is static and outlives the fixture, so the entry under this name is
    // replaced with null before the next test runs.
    void TearDown() override {
        SpriteAtlas::Register("Test/Skin", nullptr);
        UiTest::TearDown();
    }
    // Makes a panel showing the "frame" sprite at a rectangle measured from the canvas's
    // bottom-left corner. The image belongs to its game object; the pointer is only borrowed.
    Image* ImageAt(const Rect& r) {
        Image* image =
            Panel("Image", canvas, At(r.x, r.y, r.width, r.height))->GetComponent<Image>();
        image->set_sprite(atlas->GetSprite("frame"));
        return image;
    }
    // Builds the whole interface afresh, so a test can change a field and call it again: the count
    // is that of the current state, not a running sum. The list is a member rather than a local,
    // so it still exists while a test reads a quad's cmd.
    std::vector<Quad> Draw() {
        BuildInterfaceDrawList(list);
        return Quads(list);
    }

    GameObject* canvas = nullptr;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<SpriteAtlas> atlas;
    UiDrawList list;
};

}  // namespace

TEST_F(UiDrawingTest, ASimpleImageIsOneQuadOfItsSprite) {
    Image* image = ImageAt({100, 200, 300, 150});
    image->color = {1, 0.5f, 0.25f, 0.8f};
    const std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 1u);
    ExpectRect(q[0].rect, {100, 200, 300, 150}, "covers its rectangle");
    EXPECT_EQ(q[0].cmd->texture, texture.get());
    EXPECT_FALSE(q[0].cmd->sdfText);
    EXPECT_FALSE(q[0].cmd->clip);
    EXPECT_EQ(q[0].color, image->color);
    // Rows count from the top of the texture: the sprite's bottom is row 60 of 100.
    EXPECT_EQ(q[0].uvBL, Vector2(0.1f, 0.6f));
    // The top-right corner has the smaller v: columns 20 to 120 of 200 give 0.1 to 0.6, and the
    // top is row 10 of 100, so 0.1.
    EXPECT_EQ(q[0].uvTR, Vector2(0.6f, 0.1f));
}

TEST_F(UiDrawingTest, AnImageWithoutASpriteDrawsItsColour) {
    Image* image = ImageAt({0, 0, 50, 50});
    image->set_sprite(nullptr);
    image->color = Color::black();
    const std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 1u);
    // With no sprite there is still a quad, but its command has no texture and the colour alone
    // fills the rectangle.
    EXPECT_EQ(q[0].cmd->texture, nullptr);
    EXPECT_EQ(q[0].color, Color::black());
}

TEST_F(UiDrawingTest, ASlicedImageKeepsItsCornersAndStretchesTheRest) {
    Image* image = ImageAt({0, 0, 400, 200});
    image->type = Image::Type::Sliced;
    std::vector<Quad> q = Draw();
    // Three columns by three rows. The checks below rely on the order of the quads: 0 is the
    // bottom-left corner, 4 the centre and 8 the top-right corner.
    ASSERT_EQ(q.size(), 9u);
    ExpectRect(q[0].rect, {0, 0, 10, 5}, "bottom-left corner at its border size");
    // The borders take 10 + 30 of the width and 5 + 15 of the height, which leaves 400 - 40 = 360
    // by 200 - 20 = 180.
    ExpectRect(q[4].rect, {10, 5, 360, 180}, "the stretched centre");
    ExpectRect(q[8].rect, {370, 185, 30, 15}, "top-right corner");
    // The centre's texture coordinates are the sprite's edges moved in by the borders: left (20 +
    // 10) / 200 = 0.15, bottom (60 - 5) / 100 = 0.55, right (120 - 30) / 200 = 0.45 and top (10 +
    // 15) / 100 = 0.25.
    EXPECT_EQ(q[4].uvBL, Vector2(0.15f, 0.55f));
    EXPECT_EQ(q[4].uvTR, Vector2(0.45f, 0.25f));
    image->fillCenter = false;
    EXPECT_EQ(Draw().size(), 8u);

    // Smaller than its borders, the borders shrink in proportion.
    RectOf(image->gameObject())->sizeDelta = {20, 10};
    q = Draw();
    // The side borders need 40 but have 20, and the upper and lower ones need 20 but have 10, so
    // both pairs are halved: the 10 x 5 corner becomes 5 x 2.5.
    ExpectRect(q[0].rect, {0, 0, 5, 2.5f}, "squeezed corner");
}

TEST_F(UiDrawingTest, AnImageTypeInASceneFileSurvivesTheComponentsOwnTypeKey) {
    // "type" names the component, so the image's type has a key of its own.
    GameObject* g = Resources::Build(nlohmann::json::parse(R"({"name": "Panel", "components": [
        {"type": "Image", "imageType": 1, "fillCenter": false}]})"),
                                     nullptr);
    ASSERT_NE(g, nullptr);
    Image* image = g->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    // Scene files hold the image type as a number, so 1 has to go on meaning Sliced; reordering
    // the enum would change what existing files show.
    EXPECT_EQ(image->type, Image::Type::Sliced);
    EXPECT_FALSE(image->fillCenter);
    const nlohmann::json written = Resources::Serialize(g);
    EXPECT_EQ(written["components"][0]["type"], "Image");
    EXPECT_EQ(written["components"][0]["imageType"], 1);
}

// A fill cuts the quad and its texture coordinates by the same share, so the picture is uncovered
// rather than squeezed. A quarter of 400 is 100 wide, and a quarter of the sprite's 0.5 span is
// 0.125: from the left u runs 0.1 to 0.225, from the right 0.475 to 0.6.
TEST_F(UiDrawingTest, AFilledImageShowsItsFillAmountFromItsOrigin) {
    struct Case {
        const char* story;
        Image::FillMethod method;
        int origin;
        Rect rect;
        Vector2 uvBL, uvTR;
    };
    const Case cases[] = {
        {"from the left",
         Image::FillMethod::Horizontal,
         0,
         {0, 0, 100, 100},
         {0.1f, 0.6f},
         {0.225f, 0.1f}},
        {"from the right",
         Image::FillMethod::Horizontal,
         1,
         {300, 0, 100, 100},
         {0.475f, 0.6f},
         {0.6f, 0.1f}},
        {"from the bottom",
         Image::FillMethod::Vertical,
         0,
         {0, 0, 400, 25},
         {0.1f, 0.6f},
         {0.6f, 0.475f}},
    };
    for (const Case& c : cases) {
        Image* image = ImageAt({0, 0, 400, 100});
        image->type = Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = 0.25f;
        const std::vector<Quad> q = Draw();
        ASSERT_EQ(q.size(), 1u) << c.story;
        ExpectRect(q[0].rect, c.rect, c.story);
        EXPECT_NEAR(q[0].uvBL.x, c.uvBL.x, 1e-6) << c.story;
        EXPECT_NEAR(q[0].uvBL.y, c.uvBL.y, 1e-6) << c.story;
        EXPECT_NEAR(q[0].uvTR.x, c.uvTR.x, 1e-6) << c.story;
        EXPECT_NEAR(q[0].uvTR.y, c.uvTR.y, 1e-6) << c.story;
        // An amount of zero must give no quad at all, not one of zero width.
        image->fillAmount = 0;
        EXPECT_TRUE(Draw().empty()) << c.story;
        // Every case adds an image of its own to the shared canvas, so the old one is destroyed
        // and a frame is run before the next.
        Destroy(image->gameObject());
        Frames(1);
    }
}

TEST_F(UiDrawingTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image* image = ImageAt({0, 0, 100, 100});
    image->preserveAspect = true;
    std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 1u);
    ExpectRect(q[0].rect, {0, 0, 100, 50}, "a 2:1 sprite, held at its bottom-left pivot");
    // Moving the pivot to the centre would shift the rectangle by half its size, so the position
    // moves by 50 to keep it at 0 to 100. The spare height of 50 is then split evenly, 25 below
    // and 25 above.
    RectOf(image->gameObject())->pivot = {0.5f, 0.5f};
    RectOf(image->gameObject())->anchoredPosition = {50, 50};
    q = Draw();
    ExpectRect(q[0].rect, {0, 25, 100, 50}, "centred by a centred pivot");
    image->SetNativeSize();
    EXPECT_EQ(RectOf(image->gameObject())->sizeDelta, Vector2(100, 50));
}

// The panel on the upper canvas is made first but expected last, so the order of creation cannot
// pass for the sorting order. Within one canvas the later sibling is drawn later, and so on top.
TEST_F(UiDrawingTest, CanvasesDrawBySortingOrderAndWidgetsByHierarchy) {
    GameObject* top = MakeCanvas("Top", 3);
    Panel("OnTop", top, At(0, 0, 10, 10))->GetComponent<Image>()->color = {0, 0, 1, 1};
    Panel("Under", canvas, At(0, 0, 20, 20))->GetComponent<Image>()->color = {1, 0, 0, 1};
    Panel("UnderLater", canvas, At(0, 0, 30, 30))->GetComponent<Image>()->color = {0, 1, 0, 1};
    const std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(q[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(q[2].color, Color(0, 0, 1, 1));
    // The new order counts from the next Draw, with no other call needed.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Draw()[0].color, Color(0, 0, 1, 1));
}

TEST_F(UiDrawingTest, MasksClipAndGroupsFade) {
    GameObject* window = Panel("Window", canvas, At(100, 100, 200, 200));
    window->AddComponent<Mask>()->showMaskGraphic = false;
    auto* group = window->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    GameObject* inner = Panel("Inner", window, At(0, 0, 400, 50));
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 1u) << "the mask's own image is hidden";
    EXPECT_TRUE(q[0].cmd->clip);
    ExpectRect(q[0].cmd->clipRect, {100, 100, 200, 200}, "clipped to the window");
    // Alphas of nested groups multiply: 0.5 for the window times 0.5 for the inner panel.
    EXPECT_FLOAT_EQ(q[0].color.a, 0.25f);
    group->alpha = 0;
    EXPECT_TRUE(Draw().empty());
}

TEST_F(UiDrawingTest, TextsDrawDistanceFieldGlyphsInsideTheirRectangle) {
    // The glyphs are made from a font under the assets directory, so the search path is set before
    // the atlas is reset and the text drawn.
    Resources::SetSearchPaths({std::string(TILERISE_SOURCE_DIR) + "/assets"});
    GlyphAtlas::Reset();
    Text* t = Widget("Title", canvas, At(100, 500, 800, 200))->AddComponent<Text>();
    t->text = "Tile Rise";
    t->fontSize = 80;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    const std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 8u) << "one quad per letter; the space has no ink";
    float left = 1e9f, right = -1e9f;
    for (const Quad& g : q) {
        EXPECT_TRUE(g.cmd->sdfText);
        EXPECT_EQ(g.cmd->texture, &GlyphAtlasTexture::Get());
        EXPECT_GT(g.rect.y, 500);
        EXPECT_LT(g.rect.y + g.rect.height, 700);
        left = std::min(left, g.rect.x);
        right = std::max(right, g.rect.x + g.rect.width);
    }
    // The widget spans 100 to 900, so its middle is 500. The tolerance is wide because the quads'
    // outer edges depend on the shapes of the first and last letters.
    EXPECT_NEAR((left + right) / 2, 500, 12) << "centred";
    EXPECT_LT(q[0].rect.x, q[7].rect.x) << "in reading order";
}

TEST_F(UiDrawingTest, AtlasesLoadFromAPictureAndItsDescription) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "Atlas");
    // Four pixels across and eight down at four bytes each, so a row is 16 bytes, the stride given
    // to the writer. The first 16 pixels fill the upper four rows.
    std::vector<uint8_t> rgba(size_t(8) * 4 * 4, 0);
    for (size_t i = 0; i < 4 * 4; ++i) rgba[i * 4] = 255, rgba[i * 4 + 3] = 255;  // red top half
    ASSERT_TRUE(stbi_write_png((dir.Path() / "Atlas/Icons.png").c_str(), 4, 8, 4, rgba.data(), 16));
    std::ofstream(dir.Path() / "Atlas/Icons.json") << R"({"texture": "Icons.png", "sprites": [
        {"name": "top", "rect": [0, 0, 4, 4], "border": [1, 1, 1, 1]},
        {"name": "outside", "rect": [2, 6, 4, 4]}]})";
    Resources::SetSearchPaths({dir.Path().string()});
    // Atlases are cached by name, so the cache is emptied here to make the load read the new
    // files, and again at the end so that later tests do not get this atlas.
    SpriteAtlas::ClearLoaded();

    std::shared_ptr<SpriteAtlas> icons = SpriteAtlas::Load("Atlas/Icons");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->texture()->width(), 4);
    EXPECT_EQ(icons->texture()->height(), 8);
    EXPECT_EQ(icons->texture()->pixels()[0], 255) << "the first row is the picture's top";
    EXPECT_EQ(icons->texture()->pixels()[size_t(7) * 16], 0);
    ASSERT_NE(icons->GetSprite("top"), nullptr);
    EXPECT_EQ(icons->GetSprite("top")->border(), (Sprite::Border{1, 1, 1, 1}));
    // Its right edge would be 2 + 4 = 6 in a picture 4 wide and its lower edge 6 + 4 = 10 in one 8
    // high. Only that sprite is dropped; the rest of the atlas still loads.
    EXPECT_EQ(icons->GetSprite("outside"), nullptr) << "a rectangle beyond the picture is refused";
    EXPECT_EQ(SpriteAtlas::Load("Atlas/Icons"), icons) << "loaded once";
    EXPECT_EQ(SpriteAtlas::Load("Atlas/Missing"), nullptr);

    // An image names its sprite in a file and finds it on first use.
    Resources::RegisterTemplateText("Test/Icon",
                                    R"({"name": "Icon", "rect": {"sizeDelta": [40, 40]},
        "components": [{"type": "Image", "atlas": "Atlas/Icons", "sprite": "top"}]})");
    GameObject* icon = Instantiate(Resources::LoadTemplate("Test/Icon"), canvas->transform());
    EXPECT_EQ(icon->GetComponent<Image>()->spriteName(), "top");
    GameObject* copy = Instantiate(icon, canvas->transform());
    EXPECT_EQ(copy->GetComponent<Image>()->sprite(), icons->GetSprite("top"))
        << "a copy shows the same sprite";
    SpriteAtlas::ClearLoaded();
}
