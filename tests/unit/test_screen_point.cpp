// Widget rectangles on screen, and what a press at a point lands on.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenPoint.h"

using engine::Device;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Builds small widget trees on a screen of chosen size and checks the pixel rectangle a widget
// gets and the object a press hits. AddWidget copies a Layout onto a RectTransform, AddTarget adds
// an image so that presses can land, and ScreenRect reads the result back. The fixture's Canvas
// sets the device size before it builds the root, because the expected rectangles follow from that
// size. World and Device are global state, so both are reset after each test.
struct Layout {
    // The cases fill these fields by position, anchors first and scale last, so their order must
    // not change.
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 position;
    // Goes into sizeDelta, which adds to the span between the anchors: the full size when the
    // anchors coincide, a margin when they stretch, so -100 on a 1080 wide canvas leaves 980.
    Vector2 size{100, 100};
    float scale = 1;
};

GameObject* AddWidget(const char* name, GameObject* parent, const Layout& l) {
    // The last argument has to give the object a RectTransform, since the cast below is unchecked.
    GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr, true);
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->anchoredPosition = l.position;
    rt->sizeDelta = l.size;
    rt->localScale = {l.scale, l.scale, 1};
    return g;
}

// A widget a press can land on: it draws an image.
GameObject* AddTarget(const char* name, GameObject* parent, const Layout& l) {
    GameObject* g = AddWidget(name, parent, l);
    g->AddComponent<engine::Image>();
    return g;
}

Rect ScreenRect(GameObject* g) {
    return engine::WidgetScreenRect(static_cast<RectTransform*>(g->transform()));
}

// A screen-covering canvas of a given screen size.
class ScreenPointTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::World::Reset();
        Device::Reset();
    }
    GameObject* Canvas(int width = 1080, int height = 1920) {
        Device::SetScreenSize(width, height);
        Layout full;
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.size = {0, 0};
        GameObject* canvas = AddWidget("Canvas", nullptr, full);
        canvas->AddComponent<engine::Canvas>();
        return canvas;
    }
};

void ExpectRect(Rect got, Rect want, const std::string& story) {
    EXPECT_NEAR(got.x, want.x, 0.01) << story;
    EXPECT_NEAR(got.y, want.y, 0.01) << story;
    EXPECT_NEAR(got.width, want.width, 0.01) << story;
    EXPECT_NEAR(got.height, want.height, 0.01) << story;
}

}  // namespace

TEST_F(ScreenPointTest, TheCanvasScaleMatchesWidthAndHeightHalfEach) {
    struct Case {
        int width, height;
        float scale;
    };
    // Half each means the geometric mean of the ratios to 1080 x 1920: sqrt(1920/1080 * 1080/1920)
    // is 1 for the turned screen, where a plain average would give about 1.17.
    const Case cases[] = {{1080, 1920, 1.0f},
                          {540, 960, 0.5f},
                          {2160, 3840, 2.0f},
                          {1080, 2340, std::sqrt(2340.0f / 1920.0f)},
                          {1920, 1080, 1.0f}};
    for (const Case& c : cases) {
        Device::SetScreenSize(c.width, c.height);
        EXPECT_NEAR(engine::CanvasScaleFactor(), c.scale, 1e-5) << c.width << "x" << c.height;
    }
}

TEST_F(ScreenPointTest, WidgetsSitByAnchorsPivotPositionSizeAndScale) {
    struct Case {
        const char* story;
        Layout layout;
        Rect screen;
    };
    // The origin is the bottom-left corner and y grows upwards. The top-right case has its pivot
    // at (1080 - 10, 1920 - 20) = (1070, 1900), so its rectangle starts at (870, 1850). The margin
    // case loses 100 and 200 units and stays centred, so it starts at (50, 100).
    const Case cases[] = {
        {"centred", {}, {490, 910, 100, 100}},
        {"stretched over the canvas",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1},
         {0, 0, 1080, 1920}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, 1},
         {50, 100, 980, 1720}},
        {"top-right corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 50}, 1},
         {870, 1850, 200, 50}},
        {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, 1}, {0, 30, 1080, 120}},
        {"scaled about its pivot",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, 2},
         {440, 860, 200, 200}},
        {"scaled about a corner pivot",
         {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, 0.5f},
         {10, 10, 50, 50}},
    };
    for (const Case& c : cases) {
        GameObject* canvas = Canvas();
        ExpectRect(ScreenRect(canvas), {0, 0, 1080, 1920}, "the canvas");
        ExpectRect(ScreenRect(AddWidget("W", canvas, c.layout)), c.screen, c.story);
        engine::World::Reset();
    }
}

TEST_F(ScreenPointTest, NestedWidgetsFollowTheirParentsRectangleAndScale) {
    GameObject* canvas = Canvas(540, 960);
    // The canvas factor is 0.5 here, so position 100 becomes 50 pixels and the size becomes 500 *
    // 2 * 0.5 = 500.
    Layout panel{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500}, 2};
    GameObject* parent = AddWidget("Panel", canvas, panel);
    Layout corner{{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}, 1};
    GameObject* child = AddWidget("Corner", parent, corner);
    // Canvas units halve on this screen; the panel doubles what is inside it.
    ExpectRect(ScreenRect(parent), {50, 50, 500, 500}, "panel");
    // The panel's bottom-right corner is at (50 + 500, 50). The child measures 10 * 2 * 0.5 = 10
    // pixels, and its centred pivot makes it start 5 pixels left of and below that corner.
    ExpectRect(ScreenRect(child), {545, 45, 10, 10}, "child at the panel's bottom-right corner");
    EXPECT_EQ(engine::ScreenPointOf(child), Vector2(550, 50));
}

TEST_F(ScreenPointTest, APressLandsOnTheTopmostActiveWidget) {
    GameObject* canvas = Canvas();
    GameObject* panel = AddTarget("Panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 600}, 1});
    GameObject* button =
        AddTarget("Button", panel, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}, 1});
    // A later sibling of the panel, so it lies above the button too, although the button is deeper
    // in the tree.
    GameObject* cover =
        AddTarget("Cover", canvas, {{0, 0}, {0, 0}, {0, 0}, {150, 150}, {50, 50}, 1});
    GameObject* frame = AddWidget("Frame", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}, 1});
    struct Case {
        Vector2 point;
        GameObject* hit;
    };
    // The canvas and the frame draw nothing, so a press passes through them.
    const Case cases[] = {{{10, 10}, panel},     {{120, 120}, button}, {{160, 160}, cover},
                          {{700, 700}, nullptr}, {{-5, 10}, nullptr},  {{1080, 1920}, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::PointerHitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    cover->SetActive(false);
    // With the cover inactive the same point falls to the button, which spans 100 to 300 on both
    // axes.
    EXPECT_EQ(engine::PointerHitTest({160, 160}), button);
    EXPECT_EQ(engine::ScreenPointOf(frame), Vector2(150, 150));
}

TEST_F(ScreenPointTest, HooksPlaceAndHitWhatWidgetsCannot) {
    // The image makes the whole canvas a target, which the last check needs.
    Canvas()->AddComponent<engine::Image>();
    GameObject* thing = GameObject::Create("World Thing");
    EXPECT_EQ(engine::ScreenPointOf(thing), std::nullopt);
    // The hooks find their object by name and capture no pointer. A provider that does not know an
    // object answers nullopt.
    engine::AddScreenPointProvider([](GameObject* g) -> std::optional<Vector2> {
        if (g->name() == "World Thing") return Vector2(7, 8);
        return std::nullopt;
    });
    engine::AddWorldHitTest(
        [](Vector2 p) { return p.x < 0 ? GameObject::Find("World Thing") : nullptr; });
    EXPECT_EQ(engine::ScreenPointOf(thing), Vector2(7, 8));
    // x = -1 is left of the canvas, so no widget takes the press and the world hook answers.
    EXPECT_EQ(engine::PointerHitTest({-1, 5}), thing);
    EXPECT_EQ(engine::PointerHitTest({-1, 5}), thing);

    // A widget hit test of the interface's own takes over from the built-in one.
    engine::SetWidgetHitTest([](Vector2) { return GameObject::Find("World Thing"); });
    EXPECT_EQ(engine::PointerHitTest({500, 500}), thing);
    // Null brings the built-in widget test back.
    engine::SetWidgetHitTest(nullptr);
    EXPECT_EQ(engine::PointerHitTest({500, 500}), GameObject::Find("Canvas"));
}
