// The small components templates carry: a panel squeezed into the safe area, an effect
// that hides itself, an object that follows another, a scroll bar handle reset on showing.
#include <gtest/gtest.h>

#include "WorldTest.h"
#include "app/HideEffect.h"
#include "app/SafeArea.h"
#include "app/ScrollBarSize.h"
#include "app/TrackingObj.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

using engine::Device;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Base fixture for the four components tested here. It adds only the device reset to WorldTest.
class SmallBehaviours : public enginetest::WorldTest {
protected:
    void TearDown() override {
        WorldTest::TearDown();
        // Screen size and safe area are set through static calls on Device, so without this reset
        // the values of one test would reach the next.
        Device::Reset();
    }
};

// One device and the vertical anchors expected on it. The rectangle is x, y, width, height in
// pixels, with y measured from the bottom: in the second row the panel's top is (102 + 2133) /
// 2340.
struct SafeAreaCase {
    const char* what;
    int screenW, screenH;
    Rect safe;
    float anchorMinY, anchorMaxY;
};

// The last row checks the clamping: a bottom edge of -40 becomes 0, and a top of -40 + 2000 = 1960
// on a screen 1920 high becomes 1.
TEST_F(SmallBehaviours, SafeAreaSqueezesThePanelVerticallyOnly) {
    const SafeAreaCase cases[] = {
        {"no notch", 1080, 1920, {0, 0, 1080, 1920}, 0, 1},
        {"notch and home bar", 1080, 2340, {0, 102, 1080, 2133}, 102 / 2340.f, 2235 / 2340.f},
        {"notch only", 1170, 2532, {0, 0, 1170, 2391}, 0, 2391 / 2532.f},
        {"side cut-out: width is left alone", 2340, 1080, {132, 63, 2076, 1017}, 63 / 1080.f, 1},
        {"reported beyond the screen", 1080, 1920, {0, -40, 1080, 2000}, 0, 1},
    };
    for (const SafeAreaCase& c : cases) {
        Device::SetScreenSize(c.screenW, c.screenH);
        Device::SetSafeArea(c.safe);
        GameObject* panel = GameObject::Create("SafeArea", nullptr, true);
        auto* rt = static_cast<RectTransform*>(panel->transform());
        // Neither pair of anchors starts at a value that the table expects for y, so y must really
        // be written, while x must keep its 0.1 and 0.9.
        rt->anchorMin = {0.1f, 0.25f};
        rt->anchorMax = {0.9f, 0.75f};
        // The device is set up before this call because the anchors are checked right after it,
        // with no frame run in between.
        panel->AddComponent<SafeArea>();
        EXPECT_FLOAT_EQ(rt->anchorMin.y, c.anchorMinY) << c.what;
        EXPECT_FLOAT_EQ(rt->anchorMax.y, c.anchorMaxY) << c.what;
        EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.1f) << c.what;
        EXPECT_FLOAT_EQ(rt->anchorMax.x, 0.9f) << c.what;
    }
}

TEST_F(SmallBehaviours, SafeAreaIsAppliedOnceWhenThePanelIsMade) {
    Device::SetScreenSize(1080, 2340);
    GameObject* panel = GameObject::Create("SafeArea", nullptr, true);
    auto* rt = static_cast<RectTransform*>(panel->transform());
    panel->AddComponent<SafeArea>();
    ASSERT_FLOAT_EQ(rt->anchorMin.y, 0);
    Device::SetSafeArea({0, 102, 1080, 2133});  // the phone turned, say
    Frames(3);
    // Applying the new area would have moved this anchor to 102 / 2340, about 0.044.
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 0);
    EXPECT_FLOAT_EQ(rt->anchorMax.y, 1);
}

// An effect of 0.5 s, shown by code.
class HideEffectTest : public SmallBehaviours {
protected:
    void SetUp() override {
        SmallBehaviours::SetUp();
        effect = GameObject::Create("Item1_effect");
        hide = effect->AddComponent<HideEffect>();
        // The effect starts switched off, so being active later can only come from Show or
        // SetActive.
        effect->SetActive(false);
    }
    GameObject* effect = nullptr;
    HideEffect* hide = nullptr;
};

TEST_F(HideEffectTest, ShownForItsTimeThenHidden) {
    hide->Show();
    EXPECT_TRUE(effect->activeSelf());
    Frames(27);  // 0.45 s
    EXPECT_TRUE(effect->activeSelf());
    // 31 frames in all, about 0.517 s, which is just past the 0.5 s. The checks stay clear of the
    // exact frame on which the time runs out.
    Frames(4);
    EXPECT_FALSE(effect->activeSelf());
    // The countdown may step past zero by part of a frame, hence not an exact comparison.
    EXPECT_LE(hide->mfHideTime, 0);
}

TEST_F(HideEffectTest, ShowingAgainRestartsTheCountdownFromTheFullTime) {
    hide->Show();
    Frames(24);  // 0.4 s of 0.5
    hide->Show();
    // Checked before another frame runs, while the countdown still holds the full time.
    EXPECT_FLOAT_EQ(hide->mfHideTime, 0.5f);
    Frames(24);
    EXPECT_TRUE(effect->activeSelf()) << "0.8 s after the first show, 0.4 s after the second";
    Frames(7);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(HideEffectTest, OffHideAniHidesAtOnceAndStopsCounting) {
    hide->Show();
    Frames(5);
    hide->OffHideAni();
    EXPECT_FALSE(effect->activeSelf());
    // Here the countdown is set to exactly 0, unlike when it runs out by itself.
    EXPECT_EQ(hide->mfHideTime, 0);
    // Switched on by hand later, it stays: nothing is counting any more.
    effect->SetActive(true);
    // One second, twice the hide time, so a countdown still running would have hidden the effect.
    Frames(60);
    EXPECT_TRUE(effect->activeSelf());
}

TEST_F(HideEffectTest, PlayOnAwakeShowsItselfWheneverSwitchedOn) {
    hide->bPlayOnAwake = true;
    // mf_HideTime is the length to count from, and mfHideTime is what remains of it.
    hide->mf_HideTime = 0.25f;
    for (int round = 0; round < 2; ++round) {
        effect->SetActive(true);
        EXPECT_FLOAT_EQ(hide->mfHideTime, 0.25f) << round;
        // 0.25 s is 15 frames; one more leaves room for rounding. The second round shows that each
        // activation starts the count, not just the first.
        Frames(16);
        EXPECT_FALSE(effect->activeSelf()) << round;
    }
}

class TrackingObjTest : public SmallBehaviours {
protected:
    void SetUp() override {
        SmallBehaviours::SetUp();
        tile = GameObject::Create("tile");
        // A position away from the origin, so that a follower which never moved is told apart from
        // one that followed.
        tile->transform()->set_position({10, 0, 20});
        follower = GameObject::Create("effect");
        tracking = follower->AddComponent<TrackingObj>();
    }
    GameObject* tile = nullptr;
    GameObject* follower = nullptr;
    TrackingObj* tracking = nullptr;
};

TEST_F(TrackingObjTest, FollowsItsTargetFrameByFrame) {
    tracking->SetTartget(tile, false);
    Frames(1);
    EXPECT_EQ(follower->transform()->position(), Vector3(10, 0, 20));
    tile->transform()->set_position({30, 5, 40});
    Frames(1);
    EXPECT_EQ(follower->transform()->position(), Vector3(30, 5, 40));
}

// With the second argument false, the follower checks that its target is active. Once it is not,
// Target is cleared, so only another SetTartget call can start the following again.
TEST_F(TrackingObjTest, AnInactiveTargetEndsTheFollowingForGood) {
    tracking->SetTartget(tile, false);
    Frames(1);
    tile->SetActive(false);
    // The tile moves after it is switched off: the follower must drop it before copying this
    // position.
    tile->transform()->set_position({50, 0, 50});
    Frames(1);
    EXPECT_EQ(tracking->Target.Get(), nullptr);
    EXPECT_EQ(follower->transform()->position(), Vector3(10, 0, 20));
    tile->SetActive(true);
    Frames(2);
    EXPECT_EQ(follower->transform()->position(), Vector3(10, 0, 20)) << "not resumed";
}

// With true, the active state of the target is ignored, and Target stays set.
TEST_F(TrackingObjTest, ActiveCheckFollowsEvenAnInactiveTarget) {
    tracking->SetTartget(tile, true);
    tile->SetActive(false);
    tile->transform()->set_position({50, 0, 50});
    Frames(1);
    EXPECT_EQ(tracking->Target.Get(), tile);
    EXPECT_EQ(follower->transform()->position(), Vector3(50, 0, 50));
}

TEST_F(TrackingObjTest, ADestroyedTargetIsLetGo) {
    tracking->SetTartget(tile, true);
    Frames(1);
    engine::Destroy(tile);
    Frames(2);
    // Even with the active check waived, a destroyed target reads as null, and the follower stays
    // where it last was.
    EXPECT_EQ(tracking->Target.Get(), nullptr);
    EXPECT_EQ(follower->transform()->position(), Vector3(10, 0, 20));
}

// A vertical bar whose handle a scroll view had left at half its track.
class ScrollBarSizeTest : public SmallBehaviours {
protected:
    void SetUp() override {
        SmallBehaviours::SetUp();
        bar = GameObject::Create("Scrollbar Vertical", nullptr, true);
        scrollbar = bar->AddComponent<engine::Scrollbar>();
        scrollbar->direction = engine::Scrollbar::Direction::BottomToTop;
        bar->AddComponent<ScrollBarSize>();
        // Set after the component is added, and still in place at the first check: the reset comes
        // only after the delay.
        scrollbar->set_size(0.5f);
    }
    GameObject* bar = nullptr;
    engine::Scrollbar* scrollbar = nullptr;
};

TEST_F(ScrollBarSizeTest, TheHandleGoesToNothingATenthOfASecondAfterEachShowing) {
    for (int round = 0; round < 2; ++round) {
        // 5 frames are 0.083 s and 7 are 0.117 s, one on each side of the 0.1 s delay.
        Frames(5);
        EXPECT_FLOAT_EQ(scrollbar->size(), 0.5f) << round;
        Frames(2);
        EXPECT_FLOAT_EQ(scrollbar->size(), 0) << round;
        // Switching the bar off and on starts a new delay, and the size is put back to half so
        // that the second reset can be seen.
        bar->SetActive(false);
        scrollbar->set_size(0.5f);
        bar->SetActive(true);
    }
}

TEST_F(ScrollBarSizeTest, ABarPutAwayWithinTheDelayIsLeftAsItIs) {
    Frames(3);
    bar->SetActive(false);
    // With the 3 frames before, this goes well past 0.1 s, so a delay that kept running on a
    // hidden bar would show as a size of 0.
    Frames(10);
    EXPECT_FLOAT_EQ(scrollbar->size(), 0.5f);
}

}  // namespace
