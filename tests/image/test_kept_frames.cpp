// The renderer keeps a picture while nothing it is drawn from changes. Whatever changes, the
// next frame must be the picture a renderer drawing it from scratch makes, or a player would
// see a stale screen; and while nothing changes, the frame must be kept.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/InterfaceDrawListSource.h"
#include "engine/ui/UiDrawList.h"
#include "harness/ImageCheck.h"

using namespace engine;
using imagetest::Picture;

namespace {

// Builds a box 2 units wide and 2 high whose base sits at y = 0, so a renderer's position is the
// middle of the block's foot. Corners 0 to 3 are the bottom ring and 4 to 7 the same ring at y =
// 2.
std::shared_ptr<Mesh> Block(Color color) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 c[8] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1},
                          {-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}};
    // All six faces wind the same way seen from outside. A new or reordered face must keep that:
    // for {4, 7, 6, 5}, (c7 - c4) x (c6 - c7) points up, out of the box.
    const int faces[6][4] = {{4, 7, 6, 5}, {0, 1, 2, 3}, {0, 4, 5, 1},
                             {2, 6, 7, 3}, {1, 5, 6, 2}, {3, 7, 4, 0}};
    for (const auto& f : faces) {
        const Vector3 quad[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
        mesh->AddPolygon(quad, 4, color);
    }
    return mesh;
}

// The interface the scene draws: a see-through panel in a texture's colours and the picture
// of the texture camera. Plain functions feed the renderer, so the test's state is global.
struct Interface {
    Texture panel{"panel", 2, 2};
    Color panelColor{1, 1, 1, 0.7f};
    bool showsView = true;
    // A popup's dimmer under the panel: the scene and the dimmer become a layer of their own.
    bool dims = false;
};
// Set by SetUp to the fixture's ui and cleared by TearDown. DrawInterface reads it without a null
// check, so frames may be rendered only between the two.
Interface* shown = nullptr;

void AddQuad(UiDrawList& list, Rect r, Color color, const Texture* texture) {
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // v runs against y: the corners at r.y get v = 1 and those at r.y + height get v = 0, so the
    // picture's v = 0 edge lies along the high-y side.
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(corners, uvs, color, texture, false, false, {});
}

void DrawInterface(UiDrawList& list) {
    // The dimmer goes into the list before the panel and the view, so it covers the scene but not
    // them. Its size is read from Device on each call, so it still fills the screen after a case
    // resizes it.
    if (shown->dims)
        AddQuad(list,
                {0, 0, static_cast<float>(Device::screenWidth()),
                 static_cast<float>(Device::screenHeight())},
                {0, 0, 0, 0.5f}, nullptr);
    AddQuad(list, {8, 8, 80, 30}, shown->panelColor, &shown->panel);
    if (shown->showsView)
        AddQuad(list, {60, 100, 56, 56}, Color::white(), RenderTexture::Get("kept view").get());
}

class KeptFrames : public imagetest::GlTest {
public:
    // Builds the whole scene from nothing. It runs more than once on the same fixture object,
    // since the test over all changes calls it before each case, so anything a case can alter has
    // to be set again here, ui included.
    void SetUp() override {
        GlTest::SetUp();
        World::Reset();
        RenderSettings::Reset();
        Device::SetScreenSize(128, 192);
        ui.panelColor = {1, 1, 1, 0.7f};
        ui.showsView = true;
        ui.dims = false;
        std::fill(ui.panel.pixels().begin(), ui.panel.pixels().end(), uint8_t{200});
        ui.panel.MarkDirty();
        shown = &ui;
        InterfaceDrawListSource = DrawInterface;

        main = AddCamera("Main Camera", 8);
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->set_eulerAngles({50, 30, 0});
        light = sun->AddComponent<Light>();
        block = AddBlock("block", {0.9f, 0.5f, 0.2f, 1}, {0, 0, 0});
        AddBlock("other block", {0.3f, 0.5f, 0.9f, 1}, {3, 0, 2});
        GameObject* label = GameObject::Create("number");
        label->transform()->set_position({0, 3, 0});
        // The number takes the main camera's rotation once, here. A case that turns the camera
        // later leaves the label at its old angle.
        label->transform()->set_rotation(main->transform()->rotation());
        text = label->AddComponent<TextMesh>();
        text->text = "64";
        text->font = "NotoSans-Bold";
        GameObject* s = GameObject::Create("sparks");
        s->transform()->set_position({-2, 2, 0});
        sparks = s->AddComponent<ParticleSystem>();
        // Nothing is emitted by itself, so the scene stays still until a case calls Emit. The
        // lifetime of 100 lets those sparks outlast the single frame run after the change.
        sparks->playOnAwake = false;
        sparks->burstCount = 0;
        sparks->startLifetime = 100;
        sparks->seed = 3;

        RenderTexture::Create("kept view", 32, 32);
        view = AddCamera("View Camera", 3);
        view->targetTexture = "kept view";
        view->backgroundColor = {0.9f, 0.85f, 0.7f, 1};
        view->depth = -1;
        // One frame is run before any drawing, so the tests start from a world that has already
        // been updated.
        World::Frame(1 / 60.0f);
    }
    // Also called by hand between cases, always followed by SetUp, so the calls stay paired when
    // the test framework makes its own last one.
    void TearDown() override {
        RenderSettings::Reset();
        GlTest::TearDown();
        World::Reset();
        RenderTexture::ReleaseAll();
        shown = nullptr;
    }

    static Camera* AddCamera(const char* name, float size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->set_eulerAngles({30, 45, 0});
        // Backs away 30 units along the camera's own forward, so it looks at the origin; the
        // rotation must therefore be set first. The clip planes at 1 and 100 leave room on both
        // sides of that distance.
        g->transform()->set_position(g->transform()->forward() * -30);
        auto* camera = g->AddComponent<Camera>();
        camera->orthographicSize = size;
        camera->nearClipPlane = 1;
        camera->farClipPlane = 100;
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0.16f, 0.2f, 0.28f, 1};
        return camera;
    }
    static MeshRenderer* AddBlock(const char* name, Color color, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->set_position(at);
        auto* r = g->AddComponent<MeshRenderer>();
        // The given colour goes into the mesh itself. The renderer's own colour is left alone, and
        // that is the one the tint cases change.
        r->SetMesh(Block(color));
        return r;
    }
    // Draws the scene, applies the change and checks the next frame against a fresh drawing.
    void Changes(const std::function<void(KeptFrames&)>& apply);
    // Renders at the screen size of the moment, so a resize shows in the next call. Afterwards
    // lastFrame() of the same renderer describes this drawing.
    static Picture Draw(GlRenderer& renderer) {
        Picture p;
        renderer.RenderFrame(Device::screenWidth(), Device::screenHeight());
        EXPECT_TRUE(renderer.ReadPixels(p.rgba, p.width, p.height));
        return p;
    }
    // A new renderer has nothing kept and must draw everything. The comparison is byte for byte
    // with no tolerance, and the renderer under test is left untouched, so its lastFrame() can
    // still be read afterwards.
    static bool MatchesAFreshDrawing(const Picture& picture) {
        GlRenderer fresh;
        return picture.rgba == Draw(fresh).rgba;
    }

    Interface ui;
    // Borrowed from objects living in World. World::Reset ends their use until SetUp assigns them
    // again.
    Camera *main = nullptr, *view = nullptr;
    Light* light = nullptr;
    MeshRenderer* block = nullptr;
    TextMesh* text = nullptr;
    ParticleSystem* sparks = nullptr;
};

TEST_F(KeptFrames, AStillSceneIsKeptAndLooksTheSame) {
    GlRenderer renderer;
    ASSERT_TRUE(renderer.valid());
    const Picture first = Draw(renderer);
    EXPECT_TRUE(renderer.lastFrame().redrawn);
    const int drawCalls = renderer.lastFrame().drawCalls;
    // Time moves on but nothing in the scene does, so passing time alone must not cause a redraw.
    World::Frame(1 / 60.0f);
    const Picture second = Draw(renderer);
    EXPECT_FALSE(renderer.lastFrame().redrawn);
    EXPECT_EQ(renderer.lastFrame().drawCalls, drawCalls) << "the kept picture's counts";
    EXPECT_EQ(second.rgba, first.rgba);
    // Forces a redraw with an unchanged scene: the pixels must come out the same, though this time
    // they are really drawn.
    renderer.Invalidate();
    EXPECT_EQ(Draw(renderer).rgba, first.rgba);
    EXPECT_TRUE(renderer.lastFrame().redrawn);
}

TEST_F(KeptFrames, WhateverChangesTheNextFrameIsTheSceneDrawnAfresh) {
    struct Case {
        const char* change;
        std::function<void(KeptFrames&)> apply;
    };
    const std::vector<Case> cases = {
        {"a block moves",
         [](KeptFrames& t) {
             t.block->transform()->set_position({0, 1, 0});
         }},
        {"a block's tint",
         [](KeptFrames& t) {
             t.block->color = {0.2f, 1, 0.2f, 1};
         }},
        {"a block fades",
         [](KeptFrames& t) {
             t.block->transparent = true;
             t.block->color = {1, 1, 1, 0.4f};
         }},
        {"a block hidden", [](KeptFrames& t) { t.block->gameObject()->SetActive(false); }},
        {"the number", [](KeptFrames& t) { t.text->text = "128"; }},
        {"the number's colour",
         [](KeptFrames& t) {
             t.text->color = {1, 0, 0, 1};
         }},
        {"sparks", [](KeptFrames& t) { t.sparks->Emit(12); }},
        {"the camera turns",
         [](KeptFrames& t) {
             t.main->transform()->set_eulerAngles({35, 40, 0});
         }},
        {"the camera's clear colour",
         [](KeptFrames& t) {
             t.main->backgroundColor = {0.5f, 0.2f, 0.2f, 1};
         }},
        {"the light", [](KeptFrames& t) { t.light->intensity = 0.3f; }},
        {"the fog",
         [](KeptFrames&) {
             RenderSettings::fog = true;
             RenderSettings::fogColor = {0.8f, 0.8f, 0.8f, 1};
             // The origin is 30 units from the camera, midway between 25 and 35, so the blocks
             // stand inside the fog's range and the change is visible.
             RenderSettings::fogStartDistance = 25;
             RenderSettings::fogEndDistance = 35;
         }},
        {"the ambient light",
         [](KeptFrames&) {
             RenderSettings::ambientLight = {0.6f, 0.3f, 0.3f, 1};
         }},
        {"the panel's colour",
         [](KeptFrames& t) {
             t.ui.panelColor = {1, 0.3f, 0.3f, 1};
         }},
        {"the panel's texture",
         [](KeptFrames& t) {
             // The pixels are written in place while the texture object stays the same, so
             // MarkDirty goes with the write.
             std::fill(t.ui.panel.pixels().begin(), t.ui.panel.pixels().end(), uint8_t{60});
             t.ui.panel.MarkDirty();
         }},
        {"the view's camera moves: only its texture changes",
         [](KeptFrames& t) {
             t.view->transform()->set_eulerAngles({60, 10, 0});
         }},
        {"the view's clear colour",
         [](KeptFrames& t) {
             t.view->backgroundColor = {0.2f, 0.9f, 0.3f, 1};
         }},
        {"the view no longer shown", [](KeptFrames& t) { t.ui.showsView = false; }},
        {"the screen's size", [](KeptFrames&) { Device::SetScreenSize(192, 128); }},
        {"a popup dims the screen", [](KeptFrames& t) { t.ui.dims = !t.ui.dims; }},
    };
    // Each case runs with and without the dimmer. The popup case flips the flag, so the first
    // round opens the popup and the second closes it.
    for (const bool dimmed : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (dimmed ? ", under a dimmer" : ""));
            TearDown();
            SetUp();
            // Has to follow SetUp, which turns the dimmer off.
            ui.dims = dimmed;
            Changes(c.apply);
        }
}

TEST_F(KeptFrames, UnderADimmerOnlyWhatLiesOverItIsDrawnAgain) {
    ui.dims = true;
    GlRenderer kept;
    Draw(kept);
    // The panel lies over the dimmer, so the layer below stays valid. The panel covers 80 x 30 =
    // 2400 pixels, well under the quarter screen of 128 x 192 / 4 = 6144 allowed below.
    ui.panelColor = {1, 0.3f, 0.3f, 1};
    EXPECT_TRUE(MatchesAFreshDrawing(Draw(kept)));
    EXPECT_EQ(kept.lastFrame().drawCalls, 2) << "the panel and the view over the kept layer";
    EXPECT_LT(kept.lastFrame().redrawnPixels,
              int64_t{Device::screenWidth()} * Device::screenHeight() / 4)
        << "the panel's part of the layer's copy";
    block->color = {0.2f, 1, 0.2f, 1};
    EXPECT_TRUE(MatchesAFreshDrawing(Draw(kept)));
    EXPECT_GT(kept.lastFrame().drawCalls, 2) << "the scene under the dimmer changed";
    // The layer is given back when the popup goes, and made anew for the next one.
    ui.dims = false;
    EXPECT_TRUE(MatchesAFreshDrawing(Draw(kept)));
    ui.dims = true;
    // The block changes colour along with the dimmer's return, so a layer left from the first
    // popup would show the old green tint and fail the comparison.
    block->color = {0.9f, 0.9f, 0.2f, 1};
    EXPECT_TRUE(MatchesAFreshDrawing(Draw(kept)));
}

TEST_F(KeptFrames, AChangeInOnePlaceDrawsThatPartAlone) {
    // 128 x 192 = 24576 pixels, which makes the limits below 12288 for the block and 6144 for the
    // panel.
    const int64_t frame = int64_t{Device::screenWidth()} * Device::screenHeight();
    GlRenderer kept;
    Draw(kept);
    EXPECT_EQ(kept.lastFrame().redrawnPixels, frame);
    block->color = {0.2f, 1, 0.2f, 1};
    EXPECT_TRUE(MatchesAFreshDrawing(Draw(kept)));
    EXPECT_GT(kept.lastFrame().redrawnPixels, 0);
    EXPECT_LT(kept.lastFrame().redrawnPixels, frame / 2) << "the block's part of the screen";
    ui.panelColor = {1, 0.3f, 0.3f, 1};
    EXPECT_TRUE(MatchesAFreshDrawing(Draw(kept)));
    EXPECT_LT(kept.lastFrame().redrawnPixels, frame / 4) << "the panel's part of the screen";
    main->transform()->set_eulerAngles({35, 40, 0});
    EXPECT_TRUE(MatchesAFreshDrawing(Draw(kept)));
    EXPECT_EQ(kept.lastFrame().redrawnPixels, frame) << "a turned camera changes it all";
}

// The same renderer draws before and after the change, so it has a picture it could wrongly keep.
// The world frame between lets the change take effect as it would in play. A failed ASSERT leaves
// only this function, and the caller goes on to its next case.
void KeptFrames::Changes(const std::function<void(KeptFrames&)>& apply) {
    GlRenderer kept;
    const Picture before = Draw(kept);
    apply(*this);
    World::Frame(1 / 60.0f);
    const Picture after = Draw(kept);
    EXPECT_TRUE(kept.lastFrame().redrawn);
    GlRenderer fresh;
    const Picture expected = Draw(fresh);
    // Sizes are compared apart from the bytes: 128 x 192 and 192 x 128 pictures hold equally many,
    // so the byte count cannot tell them apart.
    ASSERT_EQ(after.width, expected.width);
    ASSERT_EQ(after.height, expected.height);
    EXPECT_TRUE(after.rgba == expected.rgba) << "the kept renderer shows a stale picture";
    // Guards the case itself: a change that altered no pixel would match the fresh drawing even if
    // the renderer had missed it.
    EXPECT_FALSE(after.rgba == before.rgba) << "the change shows";
}

}  // namespace
