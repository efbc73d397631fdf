// Picking the board: rays from an orthographic camera that looks down on the board diagonally,
// boxes hit in world space, and the screen places that the driver's `tap` presses on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WorldTest.h"
#include "engine/platform/Device.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/render/WorldPointer.h"
#include "engine/ui/ScreenPoint.h"

using namespace engine;

namespace {

constexpr float kCell = 20;  // distance between cell centres

// A 4 x 4 board of thin boxes named "cell X,Y" under a "Board" root, seen by a main camera
// turned 45 degrees about y and tilted 35 degrees down, as the game's board is.
class RaycastTest : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Device::SetScreenSize(1080, 1920);
        camera = AddCamera("Main Camera", {35, 45, 0}, 111);
        camera->gameObject()->set_tag("MainCamera");
        board = GameObject::Create("Board");
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                cells[x][y] = AddBox(CellName(x, y), CellCentre(x, y), {18, 0.2f, 18}, board);
    }
    void TearDown() override {
        WorldTest::TearDown();
        Device::Reset();
    }

    static std::string CellName(int x, int y) {
        return "cell " + std::to_string(x) + "," + std::to_string(y);
    }
    static Vector3 CellCentre(int x, int y) { return {(x - 1.5f) * kCell, 0, (y - 1.5f) * kCell}; }

    // A camera 300 units back from the board's middle along its view.
    static Camera* AddCamera(const std::string& name, Vector3 euler, float size, float depth = 0) {
        GameObject* g = GameObject::Create(name);
        g->transform()->set_eulerAngles(euler);
        g->transform()->set_position(g->transform()->forward() * -300.0f);
        auto* c = g->AddComponent<Camera>();
        c->orthographicSize = size;
        c->nearClipPlane = 1;
        c->farClipPlane = 1000;
        c->depth = depth;
        return c;
    }

    static BoxCollider* AddBox(const std::string& name, Vector3 at, Vector3 size,
                               GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
        g->transform()->set_position(at);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    // What a press at the screen place of world point p lands on, through the main camera.
    static GameObject* PickAt(const Camera& cam, Vector3 p, int mask = Physics::kAllLayers) {
        const Vector3 screen = cam.WorldToScreenPoint(p);
        RaycastHit hit;
        return Physics::Raycast(cam.ScreenPointToRay(screen), hit, Physics::kInfinity, mask)
                   ? hit.gameObject
                   : nullptr;
    }

    Camera* camera = nullptr;
    GameObject* board = nullptr;
    BoxCollider* cells[4][4] = {};
};

TEST_F(RaycastTest, EveryCellIsHitWhereItIsDrawn) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            const Vector3 screen = camera->WorldToScreenPoint(CellCentre(x, y));
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(screen), hit)) << CellName(x, y);
            EXPECT_EQ(hit.gameObject, cells[x][y]->gameObject()) << CellName(x, y);
            EXPECT_EQ(hit.collider, cells[x][y]);
            // Seen from above, the ray enters through the top face.
            EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f) << CellName(x, y);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << CellName(x, y);
        }
}

TEST_F(RaycastTest, PressesBetweenCellsMissThem) {
    // Half way between two cells of a row there is a 2-unit gap.
    EXPECT_EQ(PickAt(*camera, (CellCentre(1, 1) + CellCentre(2, 1)) * 0.5f), nullptr);
    EXPECT_EQ(PickAt(*camera, (CellCentre(1, 1) + CellCentre(2, 1)) * 0.5f + Vector3{0.5f, 0, 0}),
              nullptr);
    EXPECT_EQ(PickAt(*camera, (CellCentre(1, 1) + CellCentre(2, 1)) * 0.5f + Vector3{1.2f, 0, 0}),
              cells[2][1]->gameObject());
    EXPECT_EQ(PickAt(*camera, {200, 0, 200}), nullptr);
}

TEST_F(RaycastTest, TheNearestHitWinsAndRaycastAllSortsByDistance) {
    // A tower standing in front of cell 0,0 as the camera sees it.
    const Vector3 behind = CellCentre(0, 0);
    const Vector3 towards = -camera->transform()->forward();
    BoxCollider* tower = AddBox("tower", behind + towards * 60.0f, {6, 6, 6});
    const Vector3 screen = camera->WorldToScreenPoint(behind);
    const Ray ray = camera->ScreenPointToRay(screen);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, tower);

    const std::vector<RaycastHit> all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, tower);
    EXPECT_EQ(all[1].collider, cells[0][0]);
    EXPECT_LT(all[0].distance, all[1].distance);

    // A distance limit short of the tower finds nothing; one between them finds the tower alone.
    EXPECT_FALSE(Physics::Raycast(ray, hit, all[0].distance - 1));
    EXPECT_EQ(Physics::RaycastAll(ray, (all[0].distance + all[1].distance) / 2).size(), 1u);
}

struct IgnoredCase {
    const char* what;
    void (*hide)(BoxCollider* tower);
};

TEST_F(RaycastTest, InactiveObjectsAndDisabledCollidersAreIgnored) {
    const IgnoredCase cases[] = {
        {"object switched off", [](BoxCollider* t) { t->gameObject()->SetActive(false); }},
        {"parent switched off",
         [](BoxCollider* t) { t->transform()->parent()->gameObject()->SetActive(false); }},
        {"collider disabled", [](BoxCollider* t) { t->set_enabled(false); }},
        {"object destroyed", [](BoxCollider* t) { Destroy(t->gameObject()); }},
    };
    for (const IgnoredCase& c : cases) {
        GameObject* holder = GameObject::Create("holder");
        const Vector3 towards = -camera->transform()->forward();
        BoxCollider* tower = AddBox("tower", CellCentre(2, 3) + towards * 60.0f, {6, 6, 6}, holder);
        ASSERT_EQ(PickAt(*camera, CellCentre(2, 3)), tower->gameObject()) << c.what;
        c.hide(tower);
        EXPECT_EQ(PickAt(*camera, CellCentre(2, 3)), cells[2][3]->gameObject()) << c.what;
        Destroy(holder);
        Frames(1);
    }
}

TEST_F(RaycastTest, LayerMasksChooseWhatCanBeHit) {
    cells[1][2]->gameObject()->set_layer(8);
    const Vector3 at = CellCentre(1, 2);
    EXPECT_EQ(PickAt(*camera, at, 1 << 8), cells[1][2]->gameObject());
    EXPECT_EQ(PickAt(*camera, at, ~(1 << 8)), nullptr);
    EXPECT_EQ(PickAt(*camera, CellCentre(0, 0), 1 << 8), nullptr);  // layer 0 left out
    EXPECT_EQ(PickAt(*camera, at, Physics::kAllLayers), cells[1][2]->gameObject());
}

TEST_F(RaycastTest, BoxesFollowTheirObjectsRotationAndScale) {
    // A cube of 10 turned 45 degrees about y reaches 7.07 along z; one stretched 2 times along
    // z reaches 10. A ray along x at z = 6.5 misses an unturned, unstretched cube of 10.
    struct Case {
        const char* what;
        Vector3 euler, scale;
        bool hit;
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, false},
        {"turned", {0, 45, 0}, {1, 1, 1}, true},
        {"stretched", {0, 0, 0}, {1, 1, 2}, true},
        {"squashed flat", {0, 0, 0}, {1, 0, 2}, false},
    };
    const Ray ray({-100, 50, 6.5f}, {1, 0, 0});
    for (const Case& c : cases) {
        BoxCollider* box = AddBox(c.what, {0, 50, 0}, {10, 10, 10});
        box->transform()->set_eulerAngles(c.euler);
        box->transform()->localScale = c.scale;
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(ray, hit), c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(hit.collider, box) << c.what;
            EXPECT_LT(hit.point.x, 0) << c.what;
            EXPECT_NEAR(hit.distance, hit.point.x + 100, 1e-3f) << c.what;
        }
        Destroy(box->gameObject());
        Frames(1);
    }
}

TEST_F(RaycastTest, ARayStartingInsideABoxDoesNotHitIt) {
    BoxCollider* box = AddBox("room", {0, 100, 0}, {10, 10, 10});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 100, 0}, {1, 0, 0}), hit));
    EXPECT_TRUE(Physics::Raycast(Ray({-20, 100, 0}, {1, 0, 0}), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 15, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
}

TEST_F(RaycastTest, WorldToScreenPointInvertsScreenPointToRay) {
    Camera* wide = AddCamera("Perspective", {20, -30, 0}, 50);
    wide->orthographic = false;
    wide->fieldOfView = 50;
    const Vector2 points[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {1000, 300}};
    for (const Camera* cam : {static_cast<const Camera*>(camera), static_cast<const Camera*>(wide)})
        for (Vector2 p : points)
            for (float along : {0.0f, 50.0f, 400.0f}) {
                const Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
                const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(along));
                EXPECT_NEAR(back.x, p.x, 0.1f)
                    << cam->name() << " " << p.x << "," << p.y << " at " << along;
                EXPECT_NEAR(back.y, p.y, 0.1f)
                    << cam->name() << " " << p.x << "," << p.y << " at " << along;
                if (cam->orthographic) {
                    EXPECT_NEAR(back.z, cam->nearClipPlane + along, 1e-2f);
                }
            }
}

TEST_F(RaycastTest, TheOrthographicViewSpansTheSizeAndTheScreensShape) {
    // The screen's middle looks at the board's middle; its top edge is orthographicSize above.
    const Vector3 middle = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(middle.x, 540, 0.01f);
    EXPECT_NEAR(middle.y, 960, 0.01f);
    const Vector3 up = camera->transform()->up();
    const Vector3 right = camera->transform()->right();
    EXPECT_NEAR(camera->WorldToScreenPoint(up * 111.0f).y, 1920, 0.05f);
    EXPECT_NEAR(camera->WorldToScreenPoint(right * (111.0f * 1080 / 1920)).x, 1080, 0.05f);
    // A viewport in the upper half keeps the same view in half the pixels.
    camera->rect = {0, 0.5f, 1, 0.5f};
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).y, 1440, 0.01f);
    EXPECT_NEAR(camera->WorldToScreenPoint(right * (111.0f * 1080 / 960)).x, 1080, 0.05f);
}

TEST_F(RaycastTest, MainIsTheFirstEnabledMainCameraAndAllCamerasGoByDepth) {
    Camera* popup = AddCamera("Popup Camera", {0, 0, 0}, 10, 5);
    Camera* effect = AddCamera("Effect Camera", {35, 45, 0}, 111, -1);
    EXPECT_EQ(Camera::main(), camera);
    const std::vector<Camera*> all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], effect);
    EXPECT_EQ(all[1], camera);
    EXPECT_EQ(all[2], popup);
    camera->set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    effect->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), effect);
}

TEST_F(RaycastTest, TapPressesOnTheColliderThroughTheCameraThatShowsIt) {
    GameObject* cell = cells[3][0]->gameObject();
    const std::optional<Vector2> at = ScreenPointOf(cell);
    ASSERT_TRUE(at.has_value());
    const Vector3 expected = camera->WorldToScreenPoint(CellCentre(3, 0));
    EXPECT_NEAR(at->x, expected.x, 1e-3f);
    EXPECT_NEAR(at->y, expected.y, 1e-3f);
    EXPECT_EQ(PointerHitTest(*at), cell);
    // An object without a collider has no 3D place; nor does one outside every camera's view.
    EXPECT_FALSE(ScreenPointOf(board).has_value());
    EXPECT_FALSE(
        ScreenPointOf(AddBox("far away", {5000, 0, 0}, {1, 1, 1})->gameObject()).has_value());
}

TEST_F(RaycastTest, TheCameraOnTopThatSeesTheLayerAnswersTheTap) {
    // A zoomed camera drawn above the main one sees only layer 9.
    Camera* zoom = AddCamera("Zoom Camera", {35, 45, 0}, 40, 10);
    zoom->cullingMask = 1 << 9;
    GameObject* plain = cells[0][3]->gameObject();
    GameObject* special = cells[1][1]->gameObject();
    special->set_layer(9);
    EXPECT_EQ(WorldPointer::CameraShowing(plain), camera);
    EXPECT_EQ(WorldPointer::CameraShowing(special), zoom);
    const std::optional<Vector2> at = ScreenPointOf(special);
    ASSERT_TRUE(at.has_value());
    const Vector3 expected = zoom->WorldToScreenPoint(CellCentre(1, 1));
    EXPECT_NEAR(at->x, expected.x, 1e-3f);
    EXPECT_NEAR(at->y, expected.y, 1e-3f);
    EXPECT_EQ(PointerHitTest(*at), special);
    // A camera that draws into a texture shows nothing on screen.
    zoom->targetTexture = "building view";
    EXPECT_EQ(WorldPointer::CameraShowing(special), camera);
}

}  // namespace
