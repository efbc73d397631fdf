// The title screen: the hint in the player's language under the name, a soft pulse gone once
// the press has been taken, and the city kept in view whatever the screen's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "harness/GameSession.h"

namespace {

// Looks at the title scene through a running session: the hint's text and alpha, and the camera's
// size as the screen changes. Each test builds its own GameSession and runs a frame before it
// looks at the scene. Alpha is read from the live Text component, and a missing hint gives -1,
// which fails both the range checks and the checks for zero.
float HintAlpha() {
    engine::GameObject* hint = engine::GameObject::Find("Canvas/TapToStart");
    return hint ? hint->GetComponent<engine::Text>()->color.a : -1;
}

}  // namespace

TEST(TitleHint, SaysTapToStartInThePlayersLanguage) {
    const std::pair<std::string, std::string> cases[] = {
        {"English", "Tap to start"},        {"German", "Zum Starten tippen"},
        {"Japanese", "タップしてスタート"}, {"Thai", "แตะเพื่อเริ่มเล่น"},
        {"Dutch", "Tap to start"},  // a language the game does not speak
    };
    for (const auto& [lang, expected] : cases) {
        GameSession::Options options;
        options.lang = lang;
        GameSession session(options);
        session.Frames(1);
        const GameSession::FindResult hint = session.Find("Canvas/TapToStart");
        EXPECT_TRUE(hint.active) << lang;
        EXPECT_EQ(hint.text, expected) << lang;
    }
    // The codes here are the message command's own, not the language names above, and each needs
    // only some text, whatever it says.
    GameSession session;
    for (const char* country : {"Kr", "En", "Jp", "zhCN", "zhTW", "Ru", "Fr", "Es", "Pt", "De",
                                "Th", "Vi", "Id", "It", "turk"})
        EXPECT_NE(session.Command(std::string("msg TapToStart ") + country)["text"], "") << country;
}

TEST(TitleHint, PulsesSoftlyUntilThePressThenFadesAway) {
    GameSession session;
    session.Frames(1);
    // The extremes start at the opposite ends, so the first samples replace them. A direction of 0
    // means that the alpha has not moved yet.
    float low = 1, high = 0, previous = HintAlpha();
    int turns = 0, direction = 0;
    for (int i = 0; i < 200; ++i) {
        session.Frames(1);
        const float alpha = HintAlpha();
        low = std::min(low, alpha);
        high = std::max(high, alpha);
        // An unchanged alpha keeps the last direction, so a flat stretch is no turn: 0.5, 0.4,
        // 0.4, 0.5 gives -1, -1, 1 and counts one.
        const int now = alpha > previous ? 1 : alpha < previous ? -1 : direction;
        if (direction != 0 && now != direction) ++turns;
        direction = now;
        previous = alpha;
    }
    EXPECT_NEAR(low, 0.3f, 0.05f) << "faint, never gone";
    EXPECT_NEAR(high, 1.0f, 0.05f);
    EXPECT_GE(turns, 3) << "down and up, again and again, over 3.3 s";

    session.Tap("Canvas/NextSceneBtn");
    session.Wait(0.4);
    // An exact zero also requires that the hint still exists, since a missing one would read -1.
    EXPECT_EQ(HintAlpha(), 0) << "faded once the press was taken";
    session.Wait(0.4);
    EXPECT_EQ(HintAlpha(), 0) << "and it does not pulse back while the lobby loads";
}

TEST(TitleCity, KeepsInViewWhenTheScreenChangesShape) {
    GameSession session;
    session.Frames(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->orthographicSize, 111) << "9:16";
    engine::Device::SetScreenSize(1080, 2340);  // a window made taller
    session.Frames(1);
    EXPECT_EQ(camera->orthographicSize, 134) << "9:19.5, as the board";
    // 608 x 1080 is 9:16 to the nearest pixel, so the first size must return: the view follows the
    // shape, not the pixel count, and can shrink again after growing.
    engine::Device::SetScreenSize(608, 1080);  // a landscape window's screen
    session.Frames(1);
    EXPECT_EQ(camera->orthographicSize, 111);
}
