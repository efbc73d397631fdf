// The GL renderer's pictures: a small lit scene with fog, see-through and glowing parts, a
// number, sparks, a camera drawing into a texture and an interface on top, against its
// committed reference; and a full board that stays within the draw-call budget.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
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

// Background and fog share this colour, so geometry that fades out in the fog melts into the sky
// behind it.
constexpr Color kSky{0.16f, 0.20f, 0.28f, 1};

// A box of the given size standing on y = 0, one colour, with a glowing band when asked.
std::shared_ptr<Mesh> BoxMesh(Vector3 size, Color color, bool glowingBand = false) {
    auto mesh = std::make_shared<Mesh>();
    const float x = size.x / 2, z = size.z / 2, h = size.y;
    // Corners 0 to 3 go round the base, and corner i + 4 is corner i raised by h. The base is
    // centred on the origin, so a box added at a point stands on that point.
    const Vector3 c[8] = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z},
                          {-x, h, -z}, {x, h, -z}, {x, h, z}, {-x, h, z}};
    // Top, bottom, -z, +z, +x and -x. In each row the cross product of the first two edges points
    // out of the box; a row in reverse order would face inward.
    const int faces[6][4] = {{4, 7, 6, 5}, {0, 1, 2, 3}, {0, 4, 5, 1},
                             {2, 6, 7, 3}, {1, 5, 6, 2}, {3, 7, 4, 0}};
    for (const auto& f : faces) {
        const Vector3 quad[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
        mesh->AddPolygon(quad, 4, color);
    }
    if (glowingBand) {
        // A lit window strip just in front of the face towards -z.
        const Vector3 band[4] = {{-x * 0.6f, h * 0.55f, -z - 0.01f},
                                 {-x * 0.6f, h * 0.75f, -z - 0.01f},
                                 {x * 0.6f, h * 0.75f, -z - 0.01f},
                                 {x * 0.6f, h * 0.55f, -z - 0.01f}};
        mesh->AddPolygon(band, 4, {1, 0.85f, 0.4f, 1}, 1);
    }
    return mesh;
}

GameObject* AddMesh(const char* name, std::shared_ptr<const Mesh> mesh, Vector3 at,
                    Color tint = Color::white()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_position(at);
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->color = tint;
    return g;
}

// Places the camera so that the world origin lies straight ahead at the given distance. The
// rotation is set first because the position is worked out from the forward vector.
Camera* AddCamera(const char* name, Vector3 euler, float distance, float size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_eulerAngles(euler);
    g->transform()->set_position(g->transform()->forward() * -distance);
    auto* cam = g->AddComponent<Camera>();
    cam->orthographicSize = size;
    cam->nearClipPlane = 1;
    cam->farClipPlane = 200;
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = kSky;
    return cam;
}

void AddSun() {
    GameObject* g = GameObject::Create("Sun");
    g->transform()->set_eulerAngles({55, 30, 0});
    g->AddComponent<Light>()->intensity = 0.9f;
}

void AddQuad(UiDrawList& list, Rect r, Color color, const Texture* texture = nullptr,
             bool clip = false, Rect clipRect = {}) {
    const Vector2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // The corners start at the bottom-left, and v falls from 1 at the bottom to 0 at the top, so a
    // texture's v = 0 edge is drawn uppermost.
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(corners, uvs, color, texture, false, clip, clipRect);
}

// Renders at the size held by Device, so a test sets its screen size before calling this. The
// check is an EXPECT because gtest's ASSERT macros can't be used in a function that returns a
// value.
Picture Draw(GlRenderer& renderer) {
    Picture p;
    renderer.RenderFrame(Device::screenWidth(), Device::screenHeight());
    EXPECT_TRUE(renderer.ReadPixels(p.rgba, p.width, p.height));
    return p;
}

class RenderSmoke : public imagetest::GlTest {};

// The interface of the smoke scene: a see-through panel, a bar clipped half away and the
// picture of the texture camera.
void SmokeInterface(UiDrawList& list) {
    AddQuad(list, {10, 10, 160, 50}, {1, 1, 1, 0.6f});
    // The bar runs from x = 20 to 160 and the clip ends at x = 90, so 70 of its 140 pixels remain.
    AddQuad(list, {20, 70, 140, 12}, {0.9f, 0.2f, 0.2f, 1}, nullptr, true, {0, 0, 90, 320});
    // The texture is looked up by name while the list is built, so it must have been created under
    // this name by then.
    AddQuad(list, {110, 250, 60, 60}, Color::white(), RenderTexture::Get("building view").get());
}

TEST_F(RenderSmoke, ALitSceneWithFogAndAnInterfaceLooksAsBefore) {
    Device::SetScreenSize(180, 320);
    Camera* main = AddCamera("Main Camera", {30, 45, 0}, 40, 6);
    main->gameObject()->set_tag("MainCamera");
    AddSun();
    RenderSettings::fog = true;
    RenderSettings::fogColor = kSky;
    // The main camera stands 40 from the origin, so the fog starts just in front of the tower's
    // centre and thickens towards the far block.
    RenderSettings::fogStartDistance = 38;
    RenderSettings::fogEndDistance = 52;
    RenderSettings::ambientLight = {0.35f, 0.35f, 0.4f, 1};

    // Sunk by its own height of 0.4, which puts its top at y = 0, where the other boxes stand.
    AddMesh("ground", BoxMesh({12, 0.4f, 12}, {0.45f, 0.6f, 0.4f, 1}), {0, -0.4f, 0});
    AddMesh("tower", BoxMesh({2, 3, 2}, {0.95f, 0.55f, 0.25f, 1}, true), {0, 0, 0});
    AddMesh("far block", BoxMesh({2, 2, 2}, {0.3f, 0.5f, 0.95f, 1}), {5, 0, 5});
    GameObject* glass = AddMesh("glass", BoxMesh({2.5f, 1.5f, 1}, Color::white()), {-2, 0, -2.5f},
                                {0.6f, 0.9f, 1, 0.45f});
    glass->GetComponent<MeshRenderer>()->transparent = true;

    GameObject* label = GameObject::Create("number");
    label->transform()->set_position({0, 3.6f, 0});
    // Taking over the camera's rotation keeps the number flat to the screen.
    label->transform()->set_rotation(main->transform()->rotation());
    auto* text = label->AddComponent<TextMesh>();
    text->text = "2048";
    text->font = "NotoSans-Bold";
    text->characterSize = 1.2f;

    GameObject* sparks = GameObject::Create("sparks");
    sparks->transform()->set_position({2.5f, 2.5f, -1});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->burstCount = 24;
    ps->startSpeed = 3;
    ps->startSize = 0.5f;
    ps->startLifetime = 2;
    ps->startColor = {1, 0.8f, 0.3f, 1};
    // The fixed seed and the fixed frame steps below make the sparks repeatable, which a
    // comparison with a stored picture needs.
    ps->seed = 3;

    RenderTexture::Create("building view", 64, 64);
    Camera* view = AddCamera("Building Camera", {10, 0, 0}, 20, 2.2f);
    view->targetTexture = "building view";
    view->backgroundColor = {0.9f, 0.85f, 0.7f, 1};
    // Raises the point looked at from the tower's foot to 1.5, the middle of its height of 3.
    view->transform()->set_position(view->transform()->position() + Vector3{0, 1.5f, 0});
    view->depth = -1;
    InterfaceDrawListSource = SmokeInterface;

    // Twelve steps of 1/60 s make 0.2 s, well inside the sparks' lifetime of 2 s, so they are
    // still in flight when the picture is taken.
    for (int i = 0; i < 12; ++i) World::Frame(1 / 60.0f);
    ASSERT_FALSE(ps->particles().empty());
    GlRenderer renderer;
    ASSERT_TRUE(renderer.valid());
    const Picture picture = Draw(renderer);
    ASSERT_EQ(picture.width, 180);
    ASSERT_EQ(picture.height, 320);
    EXPECT_TRUE(imagetest::MatchesReference(picture, "render_smoke"));
    // The texture camera's picture is drawn, the main one's and the interface's.
    EXPECT_EQ(renderer.lastFrame().cameras, 2);
    EXPECT_GE(renderer.lastFrame().drawCalls, 10);
    EXPECT_LE(renderer.lastFrame().drawCalls, 16);
}

// A camera with nothing to draw still clears depth for the cameras after it: a box behind a
// nearer one shows when a camera between them clears depth, and stays hidden otherwise.
TEST_F(RenderSmoke, ACameraWithNothingToDrawStillClearsDepthForTheNextOne) {
    struct Case {
        const char* story;
        bool emptyCameraClearsDepth;
        bool farBoxShows;
    } cases[] = {{"an empty camera clears depth between them", true, true},
                 {"no camera between them", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // Removes the previous case's objects; its depth-clearing camera would otherwise still be
        // there in the second case.
        World::Reset();
        Device::SetScreenSize(32, 32);
        Camera* near = AddCamera("near", {0, 0, 0}, 20, 4);
        near->cullingMask = 1 << 0;
        near->backgroundColor = Color::black();
        AddMesh("near box", BoxMesh({2, 2, 2}, {1, 0, 0, 1}), {0, -1, 0});
        if (c.emptyCameraClearsDepth) {
            Camera* empty = AddCamera("effects", {0, 0, 0}, 20, 4);
            empty->depth = 1;
            empty->cullingMask = 1 << 9;  // nothing on that layer
            empty->clearFlags = Camera::ClearFlags::Depth;
        }
        Camera* far = AddCamera("far", {0, 0, 0}, 20, 4);
        far->depth = 2;
        far->cullingMask = 1 << 10;
        // Keeps the colour and depth left by the cameras before it. While the near box's depth is
        // still there, the far box, 6 units behind it, fails the depth test.
        far->clearFlags = Camera::ClearFlags::Nothing;
        AddMesh("far box", BoxMesh({2, 2, 2}, {0, 1, 0, 1}), {0, -1, 6})->set_layer(10);

        GlRenderer renderer;
        const Picture picture = Draw(renderer);
        const uint8_t* middle = &picture.rgba[(16 * 32 + 16) * 4];
        EXPECT_EQ(middle[1] > middle[0], c.farBoxShows)
            << "red " << int(middle[0]) << ", green " << int(middle[1]);
    }
}

TEST_F(RenderSmoke, AFrameWithoutCamerasIsBlackAndCanStillBeRead) {
    Device::SetScreenSize(64, 48);
    GlRenderer renderer;
    const Picture picture = Draw(renderer);
    ASSERT_EQ(picture.rgba.size(), 64u * 48u * 4u);
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        ASSERT_EQ(picture.rgba[i], 0);
        ASSERT_EQ(picture.rgba[i + 3], 255);
    }
    EXPECT_EQ(renderer.lastFrame().drawCalls, 0);
}

TEST_F(RenderSmoke, RowsComeBackTopFirst) {
    // A red quad over the top half of the screen: the first rows read back are red.
    Device::SetScreenSize(32, 32);
    InterfaceDrawListSource = [](UiDrawList& list) {
        AddQuad(list, {0, 16, 32, 16}, {1, 0, 0, 1});
    };
    GlRenderer renderer;
    const Picture picture = Draw(renderer);
    EXPECT_EQ(picture.rgba[0], 255);
    // Byte offset of the first pixel of row 31, the last row, which lies in the half the quad
    // leaves uncovered.
    EXPECT_EQ(picture.rgba[(31 * 32) * 4], 0);
}

}  // namespace
