// What a camera draws and in which order, decided without a GPU: copies of one mesh side by
// side (one instanced draw), see-through meshes back to front, and what the camera cannot
// see left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldTest.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

using namespace engine;

namespace {

std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 quad[4] = {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}};
    mesh->AddPolygon(quad, 4, Color::white());
    mesh->boundsMin = {-1, -1, -1};
    mesh->boundsMax = {1, 1, 1};
    return mesh;
}

class RenderQueueTest : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Device::SetScreenSize(1080, 1920);
        GameObject* g = GameObject::Create("Main Camera");
        g->transform()->set_position({0, 0, -50});
        camera = g->AddComponent<Camera>();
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
    EXPECT_FALSE(queue.opaque()[0].mirrored);
    EXPECT_FALSE(queue.opaque()[1].mirrored);
    EXPECT_TRUE(queue.opaque()[2].mirrored);
}

}  // namespace
