// A full board drawn at the phone's size: sixteen buildings of one theme on their cells, their
// numbers, an effect and a busy interface stay well within the frame's draw-call budget, and
// nothing of it is culled away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "art/BuildingGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/InterfaceDrawListSource.h"
#include "engine/ui/UiDrawList.h"
#include "harness/ImageCheck.h"

using namespace engine;

namespace {

constexpr int kStage = 3;
constexpr float kSpacing = 22;
constexpr int kBudget = 150;
constexpr int kInterfaceCommands = 48;

Vector3 CellAt(int x, int y) { return {(x - 1.5f) * kSpacing, 0, (y - 1.5f) * kSpacing}; }

GameObject* AddRenderer(const std::string& name, const std::string& mesh, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_position(at);
    g->AddComponent<MeshRenderer>()->mesh = mesh;
    return g;
}

// An interface that defeats batching: every quad changes texture, as widgets of different
// atlases and texts interleave on a busy screen.
void BusyInterface(UiDrawList& list) {
    static Texture atlases[4] = {{"a", 8, 8}, {"b", 8, 8}, {"c", 8, 8}, {"d", 8, 8}};
    for (Texture& t : atlases)
        if (t.pixels()[3] == 0) {
            std::fill(t.pixels().begin(), t.pixels().end(), uint8_t{200});
            t.MarkDirty();
        }
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < kInterfaceCommands; ++i) {
        const float x = 20.0f + static_cast<float>(i % 8) * 130,
                    y = 1500.0f + static_cast<float>(i / 8) * 60;
        const Vector2 corners[4] = {{x, y}, {x + 120, y}, {x + 120, y + 50}, {x, y + 50}};
        list.AddQuad(corners, uvs, {1, 1, 1, 0.8f}, &atlases[i % 4], false, false, {});
    }
}

class BoardFrame : public imagetest::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        art::RegisterMeshProviders();
    }
};

TEST_F(BoardFrame, SixteenBuildingsAndABusyInterfaceStayWithinTheBudget) {
    Device::SetScreenSize(1080, 1920);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->set_tag("MainCamera");
    camObject->transform()->set_eulerAngles({35, 45, 0});
    camObject->transform()->set_position(camObject->transform()->forward() * -300.0f);
    auto* camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = 111;  // what the board uses on a 9:16 screen
    camera->nearClipPlane = 1;
    camera->farClipPlane = 1000;
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.55f, 0.75f, 0.9f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->set_eulerAngles({50, 20, 0});
    sun->AddComponent<Light>();
    RenderSettings::ambientLight = {0.45f, 0.45f, 0.5f, 1};

    int64_t triangles = 0;
    auto countMesh = [&](const std::string& name) {
        triangles += static_cast<int64_t>(MeshLibrary::Get(name)->TriangleCount());
    };
    AddRenderer("ground", "ground/3/1", {0, 0, 0});
    countMesh("ground/3/1");
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            const int value = 2 << (x * 4 + y);
            const std::string building =
                "building/" + std::to_string(kStage) + "/" + std::to_string(value);
            AddRenderer("cell", "cell/0", CellAt(x, y));
            AddRenderer("tile", building, CellAt(x, y) + Vector3{0, 1, 0});
            countMesh("cell/0");
            countMesh(building);
            GameObject* number = GameObject::Create("number");
            number->transform()->set_position(CellAt(x, y) +
                                              Vector3{0, art::DisplayHeight(kStage, value) + 4, 0});
            number->transform()->set_rotation(camObject->transform()->rotation());
            auto* text = number->AddComponent<TextMesh>();
            text->text = std::to_string(value);
            text->font = "NotoSans-Bold";
            text->characterSize = 5;
        }
    GameObject* effect = GameObject::Create("merge effect");
    effect->transform()->set_position(CellAt(2, 1) + Vector3{0, 10, 0});
    auto* sparks = effect->AddComponent<ParticleSystem>();
    sparks->startSpeed = 20;
    sparks->startSize = 3;
    sparks->startLifetime = 2;
    InterfaceDrawListSource = BusyInterface;
    for (int i = 0; i < 6; ++i) World::Frame(1 / 60.0f);

    GlRenderer renderer;
    ASSERT_TRUE(renderer.valid());
    renderer.RenderFrame(1080, 1920);
    const Renderer::FrameStats stats = renderer.lastFrame();
    std::printf("board frame: %d draw calls (%d of them the interface's), %lld triangles\n",
                stats.drawCalls, kInterfaceCommands, static_cast<long long>(stats.triangles));
    EXPECT_LT(stats.drawCalls, kBudget);
    // Sixteen distinct buildings, the sixteen cells as one draw, the ground, the numbers and
    // the sparks, then one draw per interface command.
    EXPECT_EQ(stats.drawCalls, 16 + 1 + 1 + 1 + 1 + kInterfaceCommands);
    // Nothing of the board was culled: every triangle of it was drawn.
    EXPECT_GE(stats.triangles, triangles);

    imagetest::Picture picture;
    ASSERT_TRUE(renderer.ReadPixels(picture.rgba, picture.width, picture.height));
    imagetest::Keep(picture, "board_frame");
    // Where each building stands on screen, the sky (as in the top-left corner) is hidden.
    const uint8_t* sky = &picture.rgba[0];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            const int value = 2 << (x * 4 + y);
            const Vector3 at = camera->WorldToScreenPoint(
                CellAt(x, y) + Vector3{0, 1 + art::DisplayHeight(kStage, value) / 2, 0});
            const size_t px = static_cast<size_t>(at.x),
                         row = static_cast<size_t>(1920 - 1 - static_cast<int>(at.y));
            const uint8_t* p = &picture.rgba[(row * 1080 + px) * 4];
            EXPECT_FALSE(p[0] == sky[0] && p[1] == sky[1] && p[2] == sky[2])
                << "building " << value << " is not drawn";
        }
}

}  // namespace
