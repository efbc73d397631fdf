// A phone with a notch and a home bar at 9:19.5: the board's panels stay inside the part of
// the screen nothing covers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenPoint.h"
#include "harness/GameSession.h"

namespace {

// Finds a widget by its path and gives its rectangle on the screen, or a default one when nothing
// has that path. The cast is unchecked, so the path must name a UI object, whose transform is a
// RectTransform.
engine::Rect ScreenRectOf(const char* path) {
    engine::GameObject* g = engine::GameObject::Find(path);
    if (!g) return {};
    return engine::WidgetScreenRect(static_cast<engine::RectTransform*>(g->transform()));
}

}  // namespace

TEST(SafeAreaOnAPhone, TheBoardsBarsKeepOutOfTheNotchAndTheHomeBar) {
    GameSession::Options options;
    options.screenWidth = 1080;
    options.screenHeight = 2340;
    // y counts from the bottom edge: 102 px are kept for the home bar, the area ends at 102 + 2133
    // = 2235, and 2340 - 2235 leaves the 105 px.
    options.safeArea = engine::Rect{0, 102, 1080, 2133};  // 105 px of notch on top
    GameSession session(options);
    EXPECT_EQ(engine::Device::safeArea(), *options.safeArea);
    session.Frames(1);
    session.Command("start 0 0");
    // Loading takes a varying number of frames, so the scene is polled for at most 600; the ASSERT
    // below catches a run that did not arrive.
    for (int i = 0; i < 600 && session.State()["scene"] != "game"; ++i) session.Frames(1);
    session.Wait(2);
    ASSERT_EQ(session.State()["scene"], "game");

    const engine::Rect safe = ScreenRectOf("Canvas/SafeArea");
    EXPECT_NEAR(safe.y, 102, 0.5);
    EXPECT_NEAR(safe.y + safe.height, 2235, 0.5);
    const engine::Rect top = ScreenRectOf("Canvas/SafeArea/Top");
    const engine::Rect bottom = ScreenRectOf("Canvas/SafeArea/Bottom");
    // y + height is the bar's upper edge. The half pixel allows for rounding.
    EXPECT_LE(top.y + top.height, 2235.5f) << "the top bar ends below the notch";
    EXPECT_GE(bottom.y, 101.5f) << "the booster bar starts above the home bar";
    EXPECT_NEAR(top.width, 1080, 0.5) << "the width is the screen's";
}
