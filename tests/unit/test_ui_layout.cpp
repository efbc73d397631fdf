// Where widgets land on screen: anchors, pivots and stretching under the canvas scale on tall
// and taller phones, the two descriptions of a widget's place, the safe area, and columns laid
// out by a vertical layout group with a size fitter.
#include <cmath>
#include <functional>

#include "UiTest.h"
#include "app/SafeArea.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using enginetest::Place;
using enginetest::Stretch;

namespace {

// One screen to run a test on, with the scale its canvas should come to. The tests take the scale
// from here instead of asking the canvas, so a wrong scale factor cannot hide in the expected
// numbers.
struct Screen {
    const char* name;
    int width, height;
    // Matching half each is a geometric mean: 1080x2340 against 1080x1920 gives sqrt(1 * 1.21875)
    // = 1.10397, where a plain average would give 1.109.
    float scale;  // pixels per canvas unit: the reference width and height matched half each
};

// 9:16 at the reference size and smaller, and a 9:19.5 phone.
const Screen kScreens[] = {
    {"1080x1920", 1080, 1920, 1.0f},
    {"720x1280", 720, 1280, 2.0f / 3.0f},
    {"1080x2340", 1080, 2340, 1.1039701f},
};

void ExpectRect(Rect got, Rect want, const std::string& story) {
    EXPECT_NEAR(got.x, want.x, 0.02) << story;
    EXPECT_NEAR(got.y, want.y, 0.02) << story;
    EXPECT_NEAR(got.width, want.width, 0.02) << story;
    EXPECT_NEAR(got.height, want.height, 0.02) << story;
}

class UiLayoutTest : public enginetest::UiTest {
protected:
    // The screen size is set before the canvas is made, so the canvas is built against the right
    // screen.
    GameObject* CanvasOn(const Screen& s) {
        Device::SetScreenSize(s.width, s.height);
        return MakeCanvas("Canvas");
    }
};

}  // namespace

// Checks one canvas in both units: GetScreenRect() is in pixels and rect() in canvas units, which
// differ by the scale factor. On the 1080x2340 phone the canvas is 1080 / 1.10397 = 978.3 units
// wide and 2119.6 high.
TEST_F(UiLayoutTest, TheCanvasCoversTheScreenInReferenceUnits) {
    for (const Screen& s : kScreens) {
        GameObject* canvas = CanvasOn(s);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), s.scale, 1e-5) << s.name;
        ExpectRect(RectOf(canvas)->GetScreenRect(), {0, 0, float(s.width), float(s.height)},
                   s.name);
        const Rect units = RectOf(canvas)->rect();
        EXPECT_NEAR(units.width, s.width / s.scale, 0.01) << s.name;
        EXPECT_NEAR(units.height, s.height / s.scale, 0.01) << s.name;
        World::Reset();
    }
}

// Runs the cases on the three screens, building a new canvas and widget for each pair. The
// expected rectangle is a formula, not a constant, because the anchored parts follow the screen
// size while offsets and sizes follow the scale.
TEST_F(UiLayoutTest, WidgetsSitByAnchorsPivotAndStretchOnEveryScreen) {
    using Want = std::function<Rect(float w, float h, float s)>;
    // The place is given as lower anchor, upper anchor, pivot, anchored position and size delta.
    // The wanted rectangle is worked out from the screen's width and height in pixels and the
    // canvas scale.
    struct Case {
        const char* story;
        Place place;
        Want want;
    };
    // Between spread anchors the size delta is added to the anchored span, so margins make it
    // negative: 50 + 50 gives -100 and 100 + 200 gives -300. The centre pivot then shifts by half
    // the difference of the margins, (100 - 200) / 2 = -50. With anchors at one point the delta is
    // the size itself: on 720x1280 the box in the top-right corner is 300 * 2/3 = 200 pixels wide
    // and starts at 720 - 320 * 2/3 = 506.7.
    const Case cases[] = {
        {"a centred 200x100 box",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         [](float w, float h, float s) {
             return Rect{w / 2 - 100 * s, h / 2 - 50 * s, 200 * s, 100 * s};
         }},
        {"a box held 20 from the right and 40 from the top",
         {{1, 1}, {1, 1}, {1, 1}, {-20, -40}, {300, 120}},
         [](float w, float h, float s) {
             return Rect{w - 320 * s, h - 160 * s, 300 * s, 120 * s};
         }},
        {"stretched with margins 50 left and right, 100 below, 200 above",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -50}, {-100, -300}},
         [](float w, float h, float s) {
             return Rect{50 * s, 100 * s, w - 100 * s, h - 300 * s};
         }},
        {"a strip along the bottom, 30 up",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}},
         [](float w, float, float s) {
             return Rect{0, 30 * s, w, 120 * s};
         }},
        {"the upper half",
         {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         [](float w, float h, float) {
             return Rect{0, h / 2, w, h / 2};
         }},
        {"the left edge, pivot at its centre",
         {{0, 0}, {0, 1}, {0.5f, 0.5f}, {60, 0}, {120, 0}},
         [](float, float h, float s) {
             return Rect{0, 0, 120 * s, h};
         }},
    };
    for (const Screen& s : kScreens)
        for (const Case& c : cases) {
            GameObject* canvas = CanvasOn(s);
            GameObject* w = Widget("W", canvas, c.place);
            ExpectRect(RectOf(w)->GetScreenRect(), c.want(float(s.width), float(s.height), s.scale),
                       std::string(s.name) + ": " + c.story);
            World::Reset();
        }
}

// The first half checks a parent's scale, the second a widget's own rotation. The screen is the
// reference one, so canvas units and pixels are the same and the numbers can be read directly.
TEST_F(UiLayoutTest, NestedWidgetsFollowTheirParentsScaleAndRotation) {
    GameObject* canvas = CanvasOn(kScreens[0]);
    GameObject* panel = Widget("Panel", canvas, enginetest::At(100, 100, 400, 400));
    RectOf(panel)->localScale = {0.5f, 0.5f, 1};
    // The panel shrinks towards its bottom-left corner at (100, 100), which puts its top-right
    // corner at 100 + 400 * 0.5 = 300 both ways. The 100x50 child hangs from there at half size,
    // 50x25, so it starts at (250, 275).
    GameObject* corner = Widget("Corner", panel, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}});
    ExpectRect(RectOf(corner)->GetScreenRect(), {250, 275, 50, 25},
               "half-size panel's top-right corner");

    GameObject* turned =
        Widget("Turned", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    // The turn is about the centre, (540, 960). The screen rectangle is the upright box around the
    // turned corners, so 200x100 becomes 100x200 starting at (490, 860).
    RectOf(turned)->localRotation = Quaternion::Euler(0, 0, 90);
    ExpectRect(RectOf(turned)->GetScreenRect(), {490, 860, 100, 200},
               "a quarter turn stands it upright");
    Vector3 c[4];
    RectOf(turned)->GetWorldCorners(c);
    // Its bottom-left corner has swung round to the bottom-right.
    EXPECT_NEAR(c[0].x, 590, 0.01);
    // From the pivot the corner is at (-100, -50), and a quarter turn anticlockwise takes it to
    // (50, -100). Added to the centre (540, 960), that is (590, 860).
    EXPECT_NEAR(c[0].y, 860, 0.01);
    // A screen point maps back into the turned rectangle's own space.
    const Vector2 local = RectOf(turned)->ScreenToLocal({590, 860});
    // Local points are measured from the pivot, here the centre, so the bottom-left corner is
    // minus half of 200x100.
    EXPECT_NEAR(local.x, -100, 0.01);
    EXPECT_NEAR(local.y, -50, 0.01);
}

// The holder is moved and doubled in size, yet the canvas has to fill the screen as if it had no
// parent. The canvas is put together by hand because it must hang under the holder before its
// Canvas component is added.
TEST_F(UiLayoutTest, ACanvasHeldByAMovedObjectStillCoversTheScreen) {
    Device::SetScreenSize(1080, 2340);
    GameObject* manager = GameObject::Create("Manager");
    manager->transform()->localPosition = {300, -40, 7};
    manager->transform()->localScale = {2, 2, 2};
    GameObject* canvas = Widget("Popup Canvas", nullptr, Stretch());
    canvas->transform()->SetParent(manager->transform(), false);
    canvas->AddComponent<Canvas>();
    ExpectRect(RectOf(canvas)->GetScreenRect(), {0, 0, 1080, 2340}, "canvas under a moved holder");
    GameObject* box = Widget("Box", canvas, enginetest::At(0, 0, 100, 100));
    // 100 units at the canvas scale of 1.10397. Had the holder's scale of 2 leaked in, the box
    // would be about 220.8 pixels wide.
    ExpectRect(RectOf(box)->GetScreenRect(), {0, 0, 110.397f, 110.397f}, "its bottom-left box");
}

// A widget's place can be written through its transform or through its anchored position, and the
// two have to agree afterwards. The steps build on one another, each starting from where the last
// one left the widget, so their order matters.
TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    GameObject* canvas = CanvasOn(kScreens[2]);
    const float s = kScreens[2].scale;
    GameObject* w = Widget("W", canvas, {});
    RectTransform* rt = RectOf(w);

    // Tweens of the local position (the lobby's strip) move the widget as anchors would.
    rt->localPosition = {100, 50, 0};
    // The default place is a 100x100 box anchored and pivoted at the centre. Its centre moves to
    // 100 and 50 units from (540, 1170), and its lower-left corner is 50 units back from that both
    // ways, which cancels the vertical move.
    ExpectRect(rt->GetScreenRect(), {540 + (100 - 50) * s, 1170 + 0 * s, 100 * s, 100 * s},
               "moved locally");
    EXPECT_EQ(rt->anchoredPosition, Vector2(100, 50));

    // Placing it at another widget's screen position (the pause popup at its button).
    rt->set_position({300, 400, 0});
    Frames(1);
    EXPECT_NEAR(rt->GetScreenRect().center().x, 300, 0.01);
    EXPECT_NEAR(rt->GetScreenRect().center().y, 400, 0.01);
    // The pixel distance from the screen's centre is turned back into canvas units: -240 / 1.10397
    // = -217.4.
    EXPECT_NEAR(rt->anchoredPosition.x, (300 - 540) / s, 0.01);

    // Anchored changes win when the transform was not moved, and anchors re-place it.
    rt->anchoredPosition = {0, 0};
    // Writing the anchored position leaves the transform alone until the next frame, so code that
    // reads position() in the same frame still gets the old place.
    EXPECT_NEAR(rt->position().x, 300, 0.01) << "not placed yet";
    Frames(1);
    EXPECT_NEAR(rt->position().x, 540, 0.01);
    // The anchored position is still zero, so moving both anchors to the canvas corner takes the
    // pivot to the screen's origin.
    rt->anchorMin = rt->anchorMax = {0, 0};
    Frames(1);
    EXPECT_NEAR(rt->position().x, 0, 0.01);
    EXPECT_NEAR(rt->position().y, 0, 0.01);
}

TEST_F(UiLayoutTest, SizesChangeWithCurrentAnchors) {
    GameObject* canvas = CanvasOn(kScreens[0]);
    GameObject* bar = Widget("Bar", canvas, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-80, 100}});
    // The bar's anchors span the full 1080, so a width of 500 is stored as 500 - 1080 = -580. Its
    // vertical anchors coincide, so the height of 60 is stored as it is. The pivot stays at x =
    // 540, which puts the left edge at 540 - 250 = 290.
    RectOf(bar)->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    RectOf(bar)->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 60);
    EXPECT_EQ(RectOf(bar)->sizeDelta, Vector2(-580, 60));
    ExpectRect(RectOf(bar)->GetScreenRect(), {290, 0, 500, 60}, "narrowed about its pivot");

    // The offsets are measured from each corner's own anchor: the lower-left one from (0, 0), the
    // upper-right one from (1080, 0). The bar then runs from 10 to 1050 across and from 20 to 100
    // up, whatever size it had before.
    RectOf(bar)->set_offsetMin({10, 20});
    RectOf(bar)->set_offsetMax({-30, 100});
    ExpectRect(RectOf(bar)->GetScreenRect(), {10, 20, 1040, 80}, "by its corner offsets");
}

// The component turns the bottom and top of the safe area into fractions of the screen height and
// stores them as vertical anchors. With 90 pixels kept free below on 2340, the lower anchor is 90
// / 2340 = 0.0385. Insets at the left and right must change nothing.
TEST_F(UiLayoutTest, SafeAreaSqueezesThePanelVerticallyOnce) {
    struct Case {
        const char* story;
        int width, height;
        Rect safe;
        float anchorBottom, anchorTop;
    };
    const Case cases[] = {
        {"a screen with nothing in the way", 1080, 1920, {0, 0, 1080, 1920}, 0, 1},
        {"a notch and a home bar", 1080, 2340, {0, 90, 1080, 2100}, 90.0f / 2340, 2190.0f / 2340},
        {"rounded corners left and right", 1080, 2340, {40, 0, 1000, 2340}, 0, 1},
    };
    for (const Case& c : cases) {
        Device::SetScreenSize(c.width, c.height);
        Device::SetSafeArea(c.safe);
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* panel = Widget("SafeArea", canvas, Stretch());
        // Horizontal anchors other than 0 and 1 show that the component leaves them as they were.
        // They are set before it is added because it fits the panel at that moment, with no frame
        // in between.
        RectOf(panel)->anchorMin.x = 0.1f;
        RectOf(panel)->anchorMax.x = 0.9f;
        panel->AddComponent<SafeArea>();
        EXPECT_FLOAT_EQ(RectOf(panel)->anchorMin.y, c.anchorBottom) << c.story;
        EXPECT_FLOAT_EQ(RectOf(panel)->anchorMax.y, c.anchorTop) << c.story;
        EXPECT_FLOAT_EQ(RectOf(panel)->anchorMin.x, 0.1f) << c.story;
        EXPECT_FLOAT_EQ(RectOf(panel)->anchorMax.x, 0.9f) << c.story;
        const Rect r = RectOf(panel)->GetScreenRect();
        EXPECT_NEAR(r.y, c.safe.y, 0.02) << c.story;
        EXPECT_NEAR(r.y + r.height, c.safe.y + c.safe.height, 0.02) << c.story;

        // A later change (a rotation) is not followed.
        Device::SetSafeArea({0, 300, float(c.width), 1000});
        // Frames are run so that a component that kept watching the safe area would have had its
        // chance to move the anchors.
        Frames(2);
        EXPECT_FLOAT_EQ(RectOf(panel)->anchorMin.y, c.anchorBottom) << c.story;
        World::Reset();
        Device::Reset();
    }
}

// The same fitting when the panel comes from a template and starts inactive. It must wait for the
// first activation: 117 / 2340 = 0.05 at the bottom and (117 + 2106) / 2340 = 0.95 at the top.
TEST_F(UiLayoutTest, SafeAreaInATemplateFitsWhenTheObjectIsCreated) {
    Device::SetScreenSize(1080, 2340);
    Device::SetSafeArea({0, 117, 1080, 2106});
    Resources::RegisterTemplateText("Test/SafePanel", R"({"name": "Canvas",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Canvas"}],
        "children": [{"name": "SafeArea", "active": false,
                      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      "components": [{"type": "SafeArea"}]}]})");
    GameObject* canvas = Instantiate(Resources::LoadTemplate("Test/SafePanel"));
    RectTransform* panel = static_cast<RectTransform*>(canvas->transform()->Find("SafeArea"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->anchorMin.y, 0) << "not created until it is first active";
    // No frame is run after this, so the fitting has to happen within the activation itself.
    panel->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(panel->anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(panel->anchorMax.y, 0.95f);
    ASSERT_NE(panel->GetComponent<SafeArea>()->rt, nullptr);
    EXPECT_EQ(panel->GetComponent<SafeArea>()->rt, panel);
}

TEST_F(UiLayoutTest, AVerticalLayoutStacksChildrenInsideItsPadding) {
    GameObject* canvas = CanvasOn(kScreens[0]);
    // Anchored and pivoted at its top-left corner, the column keeps its top at 1920 while the
    // fitter changes its height, so it grows downwards.
    GameObject* content = Widget("Content", canvas, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 100}});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom. Across, the rows get 400 - 5 - 15 = 380 units.
    column->padding = {5, 15, 10, 20};
    column->spacing = 8;
    column->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    const float heights[] = {100, 50, 200};
    GameObject* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = Widget("Row" + std::to_string(i), content, {});
        rows[i]->AddComponent<LayoutElement>()->preferredHeightValue = heights[i];
    }
    // An inactive child must take neither height nor a gap. Its 999 is large enough to throw off
    // the column's height at once if it were counted.
    GameObject* hidden = Widget("Hidden", content, {});
    hidden->AddComponent<LayoutElement>()->preferredHeightValue = 999;
    hidden->SetActive(false);
    Frames(1);

    // Rows from the top: 10, then 10 + 100 + 8, then 118 + 50 + 8; the column's height is
    // the padding, the rows and two gaps.
    EXPECT_FLOAT_EQ(RectOf(content)->rect().height, 10 + 100 + 8 + 50 + 8 + 200 + 20);
    // Distances from the column's top down to each row's top. The screen counts upwards, so the
    // second row's lower edge is at 1920 - 118 - 50 = 1752.
    const float tops[] = {10, 118, 176};
    const float top = 1920;
    for (int i = 0; i < 3; ++i)
        ExpectRect(RectOf(rows[i])->GetScreenRect(),
                   {5, top - tops[i] - heights[i], 380, heights[i]}, "row " + std::to_string(i));
}

TEST_F(UiLayoutTest, ALayoutThatDoesNotSizeItsChildrenAlignsThem) {
    GameObject* canvas = CanvasOn(kScreens[0]);
    GameObject* content = Widget("Content", canvas, enginetest::At(0, 0, 400, 300));
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    // With control and expansion off, the children keep their own sizes and the group only places
    // them, so the alignment decides where the spare room goes.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    column->childAlignment = TextAnchor::MiddleCenter;
    column->spacing = 10;
    GameObject* a = Widget("A", content, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 40}});
    GameObject* b = Widget("B", content, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 60}});
    Frames(1);
    // 40 + 10 + 60 = 110 of 300: 95 above, 95 below.
    ExpectRect(RectOf(a)->GetScreenRect(), {150, 300 - 95 - 40, 100, 40}, "first");
    // Across, each child is centred by itself: (400 - 200) / 2 = 100 for this one and (400 - 100)
    // / 2 = 150 for the first.
    ExpectRect(RectOf(b)->GetScreenRect(), {100, 95, 200, 60}, "second");
}
