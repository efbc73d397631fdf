// What a camera draws and in which order, decided without a GPU: copies of one mesh side by
// side (one instanced draw), see-through meshes back to front, and what the camera cannot
// see left out; and the record of it all that lets the renderer keep a picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WorldTest.h"
#include "engine/core/Texture.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameInputs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// Fills a small world with mesh renderers and checks the draw lists that a queue makes of them for
// one camera. Gather has to run first, as it collects the renderers from the world; BuildFor then
// drops what the camera does not see and orders the rest into an opaque and a transparent list.
// The two meshes a and b have the same shape but are separate objects, so grouping goes by mesh
// identity and not by content.
std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 quad[4] = {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}};
    mesh->AddPolygon(quad, 4, Color::white());
    // The mesh has just its top face, so the bounds are given by hand: a cube 2 units wide, the
    // size that the visibility cases reckon with.
    mesh->boundsMin = {-1, -1, -1};
    mesh->boundsMax = {1, 1, 1};
    return mesh;
}

class RenderQueueTest : public enginetest::WorldTest {
public:
    void SetUp() override {
        WorldTest::SetUp();
        Device::SetScreenSize(1080, 1920);
        GameObject* g = GameObject::Create("Main Camera");
        g->transform()->set_position({0, 0, -50});
        camera = g->AddComponent<Camera>();
        // Half the view's height. The half width is 20 * 1080 / 1920 = 11.25, and from z = -50 the
        // clip planes lie at z = -49 and z = 50.
        camera->orthographicSize = 20;
        camera->nearClipPlane = 1;
        camera->farClipPlane = 100;
    }
    void TearDown() override {
        WorldTest::TearDown();
        Device::Reset();
    }

    MeshRenderer* Add(const char* name, const std::shared_ptr<Mesh>& mesh, Vector3 at,
                      bool transparent = false) {
        GameObject* g = GameObject::Create(name);
        g->transform()->set_position(at);
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->transparent = transparent;
        return r;
    }

    std::vector<const Mesh*> OpaqueMeshes() {
        queue.Gather();
        queue.BuildFor(*camera);
        std::vector<const Mesh*> out;
        for (const auto& item : queue.opaque()) out.push_back(item.mesh.get());
        return out;
    }

    Camera* camera = nullptr;
    RenderQueue queue;
    std::shared_ptr<Mesh> a = Cube(), b = Cube();
};

TEST_F(RenderQueueTest, CopiesOfOneMeshSitTogetherInTheOrderTheyWereFirstSeen) {
    Add("a1", a, {0, 0, 0});
    Add("b1", b, {3, 0, 0});
    Add("a2", a, {6, 0, 0});
    Add("b2", b, {9, 0, 0});
    Add("a3", a, {-3, 0, 0});
    // Mesh a leads because a1 was added first, and a3, added last, still joins its group.
    const std::vector<const Mesh*> expected = {a.get(), a.get(), a.get(), b.get(), b.get()};
    EXPECT_EQ(OpaqueMeshes(), expected);
}

TEST_F(RenderQueueTest, SolidGroupsAndTheirCopiesComeNearestFirst) {
    // The camera looks along +z from z = -50: a smaller z is nearer.
    Add("a far", a, {0, 0, 20});
    Add("b middle", b, {3, 0, 10});
    Add("a near", a, {6, 0, -10});
    Add("b far", b, {9, 0, 30});
    queue.Gather();
    queue.BuildFor(*camera);
    ASSERT_EQ(queue.opaque().size(), 4u);
    // a's nearest copy is nearer than any of b's, so a's group goes first, nearest copy first.
    const std::vector<std::pair<const Mesh*, float>> expected = {
        {a.get(), 40}, {a.get(), 70}, {b.get(), 60}, {b.get(), 80}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(queue.opaque()[i].mesh.get(), expected[i].first) << i;
        EXPECT_NEAR(queue.opaque()[i].viewDepth, expected[i].second, 1e-3f) << i;
    }
}

TEST_F(RenderQueueTest, SeeThroughMeshesComeFarthestFirst) {
    Add("near", a, {0, 0, -10}, true);
    Add("far", a, {0, 0, 30}, true);
    Add("middle", b, {0, 0, 10}, true);
    Add("solid", b, {0, 0, 0});
    queue.Gather();
    queue.BuildFor(*camera);
    ASSERT_EQ(queue.transparent().size(), 3u);
    // Depth is measured from the camera at z = -50, so z = 30 gives 80. The two copies of mesh a
    // are not brought together here, since depth alone sets the order.
    EXPECT_NEAR(queue.transparent()[0].viewDepth, 80, 1e-3f);
    EXPECT_NEAR(queue.transparent()[1].viewDepth, 60, 1e-3f);
    EXPECT_NEAR(queue.transparent()[2].viewDepth, 40, 1e-3f);
    EXPECT_EQ(queue.opaque().size(), 1u);
}

TEST_F(RenderQueueTest, WhatTheCameraCannotSeeIsLeftOut) {
    struct Case {
        const char* what;
        Vector3 at;
        bool seen;
    };
    // Bounds decide, not centres: at y = 20.5 the cube spans 19.5 to 21.5 and crosses the edge at
    // 20, while at y = 22 it starts at 21. At x = 14 it starts at 13, beyond 11.25.
    const Case cases[] = {
        {"in the middle", {0, 0, 0}, true},        {"half over the top edge", {0, 20.5f, 0}, true},
        {"above the view", {0, 22, 0}, false},     {"beside the view", {14, 0, 0}, false},
        {"behind the camera", {0, 0, -60}, false}, {"past the far plane", {0, 0, 60}, false},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = Add(c.what, a, c.at);
        EXPECT_EQ(OpaqueMeshes().size(), c.seen ? 1u : 0u) << c.what;
        Destroy(r->gameObject());
        Frames(1);
    }
}

TEST_F(RenderQueueTest, LayersSwitchesAndEmptyMeshesDecideWhatIsGathered) {
    Add("plain", a, {0, 0, 0});
    Add("on layer 5", a, {2, 0, 0})->gameObject()->set_layer(5);
    Add("disabled", a, {4, 0, 0})->set_enabled(false);
    Add("inactive", a, {6, 0, 0})->gameObject()->SetActive(false);
    Add("empty", std::make_shared<Mesh>(), {8, 0, 0});
    // The plain object and the one on layer 5 remain; the disabled, inactive and empty ones are
    // left out before any mask is set.
    EXPECT_EQ(OpaqueMeshes().size(), 2u);
    camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(OpaqueMeshes().size(), 1u);
    camera->cullingMask = 1 << 5;
    EXPECT_EQ(OpaqueMeshes().size(), 1u);
}

TEST_F(RenderQueueTest, AMirroredObjectIsMarkedAndDrawnApart) {
    Add("plain", a, {0, 0, 0});
    Add("mirrored", a, {3, 0, 0})->transform()->localScale = {-1, 1, 1};
    Add("plain again", a, {6, 0, 0});
    queue.Gather();
    queue.BuildFor(*camera);
    ASSERT_EQ(queue.opaque().size(), 3u);
    // The mirrored copy was added second but comes last. A negative scale reverses the winding of
    // its triangles, so it cannot share one instanced draw with the plain copies.
    EXPECT_FALSE(queue.opaque()[0].mirrored);
    EXPECT_FALSE(queue.opaque()[1].mirrored);
    EXPECT_TRUE(queue.opaque()[2].mirrored);
}

// The record a kept picture stands on (FrameInputs), from what the queue holds and more: any
// input of the drawing that changes must change it, or the screen would show a stale picture;
// an unchanged scene must give the same record, or nothing would ever be kept.
class FrameInputsTest : public RenderQueueTest {
public:
    void SetUp() override {
        RenderQueueTest::SetUp();
        RenderSettings::Reset();
        block = Add("block", a, {0, 0, 0});
        sparks = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
        sparks->playOnAwake = false;
        sparks->burstCount = 0;
        AddPanel(Color::white());
    }
    void TearDown() override {
        list.Clear();
        RenderSettings::Reset();
        RenderQueueTest::TearDown();
    }

    void AddPanel(Color color, bool clip = false) {
        const Vector2 corners[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
        const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        list.AddQuad(corners, uvs, color, &picture, false, clip, {0, 0, 60, 60});
    }

    FrameInputs Record() {
        FrameInputs in;
        in.AddFrame(Device::screenWidth(), Device::screenHeight(), toLight, lightColor);
        queue.Gather();
        queue.BuildFor(*camera);
        in.AddCamera(*camera, queue);
        in.AddInterface(list, [this](const Texture&) { return drawings; });
        return in;
    }

    MeshRenderer* block = nullptr;
    ParticleSystem* sparks = nullptr;
    UiDrawList list;
    Texture picture{"picture", 4, 4};
    Vector3 toLight{0, 1, 0};
    Color lightColor = Color::white();
    uint64_t drawings = 0;
};

TEST_F(FrameInputsTest, AnUnchangedSceneGivesTheSameRecordFrameAfterFrame) {
    const FrameInputs first = Record();
    World::Frame(enginetest::kFrame);
    EXPECT_EQ(Record(), first);
    EXPECT_GT(first.size(), 0u);
}

TEST_F(FrameInputsTest, EveryInputOfTheDrawingChangesTheRecord) {
    struct Case {
        const char* change;
        std::function<void(FrameInputsTest&)> apply;
    };
    const std::vector<Case> cases = {
        {"a model moves",
         [](FrameInputsTest& t) {
             t.block->transform()->set_position({0, 1, 0});
         }},
        {"a model's tint",
         [](FrameInputsTest& t) {
             t.block->color = {1, 0, 0, 1};
         }},
        {"a model's glow", [](FrameInputsTest& t) { t.block->emissiveBoost = 2; }},
        {"a model turns see-through", [](FrameInputsTest& t) { t.block->transparent = true; }},
        // The same vertices in another mesh: a mesh is known by its identity, not its looks.
        {"another mesh", [](FrameInputsTest& t) { t.block->SetMesh(Cube()); }},
        {"a model hidden", [](FrameInputsTest& t) { t.block->gameObject()->SetActive(false); }},
        {"the camera moves",
         [](FrameInputsTest& t) {
             t.camera->transform()->set_position({1, 0, -50});
         }},
        {"the camera zooms", [](FrameInputsTest& t) { t.camera->orthographicSize = 10; }},
        {"the camera's clear colour",
         [](FrameInputsTest& t) {
             t.camera->backgroundColor = {1, 0, 0, 1};
         }},
        {"the camera's clear",
         [](FrameInputsTest& t) { t.camera->clearFlags = Camera::ClearFlags::Depth; }},
        {"the camera's viewport",
         [](FrameInputsTest& t) {
             t.camera->rect = {0, 0, 0.5f, 1};
         }},
        {"the screen's size", [](FrameInputsTest&) { Device::SetScreenSize(1920, 1080); }},
        {"fog on", [](FrameInputsTest&) { RenderSettings::fog = true; }},
        {"the fog's colour",
         [](FrameInputsTest&) {
             RenderSettings::fogColor = {1, 0, 0, 1};
         }},
        {"the fog's end", [](FrameInputsTest&) { RenderSettings::fogEndDistance = 50; }},
        {"the ambient light",
         [](FrameInputsTest&) {
             RenderSettings::ambientLight = {0.5f, 0.5f, 0.5f, 1};
         }},
        {"the light's direction",
         [](FrameInputsTest& t) {
             t.toLight = {1, 0, 0};
         }},
        {"the light's colour",
         [](FrameInputsTest& t) {
             t.lightColor = {1, 0.5f, 0, 1};
         }},
        {"sparks emitted", [](FrameInputsTest& t) { t.sparks->Emit(3); }},
        {"a panel's colour",
         [](FrameInputsTest& t) {
             t.list.vertices[0].color = {1, 1, 1, 0.5f};
         }},
        {"a panel moves", [](FrameInputsTest& t) { t.list.vertices[2].position.x += 1; }},
        {"a panel more", [](FrameInputsTest& t) { t.AddPanel(Color::black()); }},
        {"a panel clipped",
         [](FrameInputsTest& t) {
             t.list.Clear();
             t.AddPanel(Color::white(), true);
         }},
        {"a texture's pixels", [](FrameInputsTest& t) { t.picture.MarkDirty(); }},
        {"a texture's filter", [](FrameInputsTest& t) { t.picture.linearFilter = false; }},
        {"a texture's size", [](FrameInputsTest& t) { t.picture.Resize(8, 8); }},
        {"a render texture drawn again", [](FrameInputsTest& t) { ++t.drawings; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TearDown();
        SetUp();
        const FrameInputs before = Record();
        c.apply(*this);
        EXPECT_FALSE(Record() == before);
    }
}

TEST_F(FrameInputsTest, WhatChangedIsWhereTheChangeWasAndIs) {
    const FrameInputs before = Record();
    EXPECT_TRUE(Record().ChangedSince(before).empty());
    // The block (two units wide at the origin) moves right by ten: in a 40-unit-high view of
    // 1920 pixels a unit is 48 pixels, so the change spans its old and new places alone.
    block->transform()->set_position({10, 0, 0});
    const FrameInputs::Box moved = Record().ChangedSince(before);
    EXPECT_LE(moved.x0, 540 - 48);
    EXPECT_GE(moved.x1, 540 + 11 * 48);
    EXPECT_GE(moved.x0, 540 - 48 - 8);
    EXPECT_LE(moved.x1, 540 + 11 * 48 + 8);
    EXPECT_LT(moved.y1 - moved.y0, 3 * 48);
    // The panel alone.
    const FrameInputs still = Record();
    list.vertices[0].color = {1, 1, 1, 0.5f};
    const FrameInputs::Box panel = Record().ChangedSince(still);
    EXPECT_LE(panel.x0, 0);
    EXPECT_GE(panel.x1, 100);
    EXPECT_LT(panel.x1, 110);
    // A camera that moves changes its whole view; the light, the whole frame.
    const FrameInputs again = Record();
    camera->transform()->set_position({1, 0, -50});
    const FrameInputs::Box view = Record().ChangedSince(again);
    EXPECT_LE(view.x0, 0);
    EXPECT_GE(view.x1, 1080);
    const FrameInputs turned = Record();
    lightColor = {1, 0, 0, 1};
    EXPECT_GE(Record().ChangedSince(turned).x1, 1e29f);
}

}  // namespace
