// The interface drawn over the 3D scene by the GL renderer: the toolkit's widgets through its
// draw list, glyphs from the distance-field atlas with crisp edges, and masks clipping what
// hangs over their rectangle.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceDrawListSource.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/ImageCheck.h"

using namespace engine;

namespace {

GameObject* Widget(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr, true);
    auto* rt = static_cast<RectTransform*>(g->transform());
    if (!parent) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    } else {
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
    }
    return g;
}

// Pixels of the picture inside r (screen pixels from the bottom-left) for which pred holds.
template <typename Pred>
int Count(const imagetest::Picture& p, Rect r, Pred pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const uint8_t* px =
                &p.rgba[(static_cast<size_t>(p.height - 1 - y) * static_cast<size_t>(p.width) +
                         static_cast<size_t>(x)) *
                        4];
            n += pred(px[0], px[1], px[2]) ? 1 : 0;
        }
    return n;
}

class InterfaceFrame : public imagetest::GlTest {};

TEST_F(InterfaceFrame, TextIsCrispAndMasksClip) {
    Device::SetScreenSize(540, 960);
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.2f, 0.5f, 0.3f, 1};

    GameObject* canvas = Widget("Canvas", nullptr, {}, {});
    canvas->AddComponent<Canvas>();
    GameObject* panel = Widget("Panel", canvas, {0, 300}, {960, 360});
    panel->AddComponent<Image>()->color = {0.1f, 0.1f, 0.15f, 1};
    GameObject* label = Widget("Label", panel, {0, 0}, {960, 360});
    auto* text = label->AddComponent<Text>();
    text->text = "Tile Rise 2048";
    text->font = "NotoSans-Bold";
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();
    GameObject* window = Widget("Window", canvas, {0, -300}, {400, 400});
    window->AddComponent<RectMask2D>();
    GameObject* poster = Widget("Poster", window, {300, 0}, {600, 300});
    poster->AddComponent<Image>()->color = {0.9f, 0.1f, 0.1f, 1};
    InterfaceDrawListSource = BuildInterfaceDrawList;

    GlRenderer renderer;
    imagetest::Picture picture;
    renderer.RenderFrame(540, 960);
    ASSERT_TRUE(renderer.ReadPixels(picture.rgba, picture.width, picture.height));
    // The toolkit's look still moves, so this picture is kept for a look, not compared.
    imagetest::Keep(picture, "interface_frame");

    // The label: white glyphs on the dark panel, with edges a pixel or so wide.
    const Rect labelRect = static_cast<RectTransform*>(label->transform())->GetScreenRect();
    const int white = Count(picture, labelRect,
                            [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; });
    const int dark =
        Count(picture, labelRect, [](int r, int g, int b) { return r < 40 && g < 40 && b < 50; });
    const int edge = static_cast<int>(labelRect.width * labelRect.height) - white - dark;
    EXPECT_GT(white, 2000);
    EXPECT_GT(dark, white);
    EXPECT_LT(edge, white);
    // The poster hangs out of its window to the right; only the window's part is drawn.
    const Rect windowRect = static_cast<RectTransform*>(window->transform())->GetScreenRect();
    auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    const Rect inside{windowRect.x + windowRect.width - 40, windowRect.y + 60, 30, 30};
    const Rect outside{windowRect.x + windowRect.width + 10, windowRect.y + 60, 30, 30};
    EXPECT_EQ(Count(picture, inside, red), 900);
    EXPECT_EQ(Count(picture, outside, red), 0);
}

}  // namespace
