// The fingers of the two showcase views: the screenshot popup pans its camera object with one
// finger and pinches its camera with two; the description popup turns its building with one
// and zooms and pans its camera with two. Each popup is built bare on a fresh world, with the
// objects its set-up would find handed in directly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WorldTest.h"
#include "engine/render/Camera.h"
#include "showcase/DescriptionPopUp.h"
#include "showcase/ScreenShotPopUp.h"

using namespace engine;

namespace {

using Fingers = std::vector<Vector2>;

class ScreenShotFingers : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        rig = GameObject::Create("CamObject");
        GameObject* lens = GameObject::Create("ZoomCamera");
        lens->transform()->SetParent(rig->transform());
        camera = lens->AddComponent<Camera>();
        camera->orthographicSize = 111;
        popup = GameObject::Create("Popup_screenshot")->AddComponent<ScreenShotPopUp>();
        popup->zoomObject = rig;
        popup->zoomCamera = camera;
    }
    GameObject* rig = nullptr;
    Camera* camera = nullptr;
    ScreenShotPopUp* popup = nullptr;
};

TEST_F(ScreenShotFingers, APinchChangesTheSizeByHalfTheSpreadWithinItsRange) {
    struct Case {
        float startSize;
        float from, to;  // pixels between the fingers in two frames
        float size;
    };
    const Case cases[] = {
        {111, 100, 140, 91},   // spreading zooms in
        {111, 140, 100, 131},  // closing zooms out
        {30, 100, 140, 20},    // never nearer than 20
        {130, 140, 100, 140},  // never farther than 140
        {111, 100, 100, 111},
    };
    for (const Case& c : cases) {
        camera->orthographicSize = c.startSize;
        popup->TouchStep({});
        popup->TouchStep({{500, 900}, {500 + c.from, 900}});
        EXPECT_FLOAT_EQ(camera->orthographicSize, std::clamp(c.startSize, 20.f, 140.f))
            << "the first two-finger frame only records the distance";
        popup->TouchStep({{500, 900}, {500 + c.to, 900}});
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.from << " to " << c.to;
    }
}

TEST_F(ScreenShotFingers, LiftingOneOfTwoFingersKeepsTheLastDistance) {
    popup->TouchStep({{500, 900}, {600, 900}});
    popup->TouchStep({{500, 900}});
    popup->TouchStep({{500, 900}, {640, 900}});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 91);
}

TEST_F(ScreenShotFingers, OneFingerPansAlongTheRigsOwnAxesAndAJumpMovesNothing) {
    popup->TouchStep({{300, 300}});  // a new touch far from zero: a jump
    EXPECT_EQ(rig->transform()->localPosition, Vector3::zero());

    // 20 pixels to the right: 2 units along (1, 0.5) normalised, of right and up.
    popup->TouchStep({{320, 300}});
    const Vector3 moved = rig->transform()->localPosition;
    const float k = 2 / std::sqrt(1.25f);
    EXPECT_NEAR(moved.x, k, 1e-4f);
    EXPECT_NEAR(moved.y, 0.5f * k, 1e-4f);
    EXPECT_NEAR(moved.z, 0, 1e-4f);

    // Upward: against the finger.
    popup->TouchStep({{320, 330}});
    EXPECT_NEAR(rig->transform()->localPosition.y, moved.y - 3, 1e-4f);

    // The finger lifts and lands 51 pixels away: nothing that frame, a pan from the next.
    popup->TouchStep({});
    const Vector3 before = rig->transform()->localPosition;
    popup->TouchStep({{371, 330}});
    EXPECT_EQ(rig->transform()->localPosition, before);
    popup->TouchStep({{381, 330}});
    EXPECT_NE(rig->transform()->localPosition, before);
}

TEST_F(ScreenShotFingers, TheWheelZoomsWithinTheSameRange) {
    popup->WheelStep(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 111 - ScreenShotPopUp::kWheelSize);
    popup->WheelStep(-100);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 140);
}

TEST_F(ScreenShotFingers, FourRightTurnsComeBackOnAWholeDegree) {
    rig->transform()->set_localEulerAngles({0, 17, 0});
    for (int turn = 0; turn < 4; ++turn) {
        popup->OnClickRight();
        popup->OnClickRight();  // ignored while turning
        EXPECT_TRUE(popup->isTweening);
        for (int i = 0; i < 40; ++i) World::Frame(enginetest::kFrame);
        EXPECT_FALSE(popup->isTweening) << "turn " << turn;
    }
    const float y = rig->transform()->localEulerAngles().y;
    EXPECT_EQ(y, std::round(y));
    EXPECT_NEAR(std::fmod(y + 360, 360), 17, 1e-3f);
}

TEST_F(ScreenShotFingers, CentringMovesTheRigBackButKeepsTurnAndZoom) {
    popup->originalPos = {30, 0, 30};
    rig->transform()->localPosition = {50, 8, 10};
    rig->transform()->set_localEulerAngles({0, 90, 0});
    camera->orthographicSize = 60;
    popup->OnClickCenter();
    for (int i = 0; i < 40; ++i) World::Frame(enginetest::kFrame);
    const Vector3 p = rig->transform()->localPosition;
    EXPECT_NEAR(p.x, 30, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_NEAR(p.z, 30, 1e-3f);
    EXPECT_NEAR(rig->transform()->localEulerAngles().y, 90, 1e-3f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 60);
}

class DescriptionFingers : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject* lens = GameObject::Create("Camera");
        camera = lens->AddComponent<Camera>();
        camera->orthographicSize = 5;
        building = GameObject::Create("landTile");
        popup = GameObject::Create("Popup_Descriotion_new")->AddComponent<DescriptionPopUp>();
        popup->zoomCamera = camera;
        popup->landTile = building;
    }
    float Turn() const { return building->transform()->localEulerAngles().y; }
    static constexpr float kDt = enginetest::kFrame;
    Camera* camera = nullptr;
    GameObject* building = nullptr;
    DescriptionPopUp* popup = nullptr;
};

TEST_F(DescriptionFingers, ADragToTheRightTurnsTheBuildingHalfADegreePerPixel) {
    popup->OnPress({400, 900, 0});
    for (float x = 425; x <= 500; x += 25) popup->OnHold({{x, 900}}, kDt);
    EXPECT_NEAR(std::fmod(Turn() + 360, 360), 310, 1e-3f);  // -50 degrees
}

TEST_F(DescriptionFingers, PinchingZoomsPastADeadZoneAndStaysWithinTwoToTen) {
    struct Case {
        float startSize;
        float from, to;
        float size;
    };
    const Case cases[] = {
        {5, 300, 305, 5},             // 5 pixels: no zoom
        {5, 300, 360, 5 - 60 * kDt},  // spreading zooms in, by frame time
        {5, 360, 300, 5 + 60 * kDt},  //
        {2.2f, 100, 400, 2},          // never nearer than 2
        {9.5f, 400, 100, 10},         // never farther than 10
    };
    for (const Case& c : cases) {
        camera->orthographicSize = c.startSize;
        popup->OnPress({540, 900, 0});
        popup->OnHold({{540 - c.from / 2, 900}, {540 + c.from / 2, 900}}, kDt);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.startSize) << "the first frame records";
        popup->OnHold({{540 - c.to / 2, 900}, {540 + c.to / 2, 900}}, kDt);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f) << c.from << " to " << c.to;
    }
}

TEST_F(DescriptionFingers, TwoFingersPanTheCameraWithTheSquareOfTheStep) {
    popup->OnPress({540, 900, 0});
    popup->OnHold({{500, 900}, {600, 900}}, kDt);
    EXPECT_EQ(camera->transform()->localPosition, Vector3::zero());
    // A 10-pixel step right, with a 3-pixel change in spread (inside the dead zone).
    popup->OnHold({{510, 900}, {613, 900}}, kDt);
    const Vector3 p = camera->transform()->localPosition;
    const float step = 11.5f;  // the midpoint moved 11.5 pixels
    EXPECT_NEAR(p.x, -step * step * 0.3f, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
}

TEST_F(DescriptionFingers, AFastPanStopsTurningUntilTheNextPress) {
    popup->OnPress({540, 900, 0});
    popup->OnHold({{500, 900}, {600, 900}}, kDt);
    popup->OnHold({{540, 900}, {640, 900}}, kDt);  // a 40-pixel pan step
    popup->OnHold({{700, 900}}, kDt);
    EXPECT_EQ(Turn(), 0);
    popup->OnPress({700, 900, 0});
    popup->OnPress({700, 900, 0});
    popup->OnHold({{720, 900}}, kDt);
    EXPECT_NEAR(std::fmod(Turn() + 360, 360), 350, 1e-3f);
}

TEST_F(DescriptionFingers, ThreeFingersDoNothing) {
    popup->OnPress({540, 900, 0});
    popup->OnHold({{100, 900}, {300, 900}, {500, 900}}, kDt);
    popup->OnHold({{150, 900}, {400, 900}, {700, 900}}, kDt);
    EXPECT_EQ(Turn(), 0);
    EXPECT_EQ(camera->transform()->localPosition, Vector3::zero());
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
}

}  // namespace
