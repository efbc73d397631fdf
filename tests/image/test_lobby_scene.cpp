// The lobby as the player first sees it, drawn by the real program with --render: the stage
// title, the strip of cards over the panorama, the dots and the button bar, at the two screen
// shapes phones come in (the taller one with a notch and a home bar), against the committed
// references.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../scenario/harness/HeadlessProcess.h"
#include "../unit/ScratchDir.h"
#include "harness/ProgramFrame.h"

namespace {

struct Shape {
    const char* name;  // of the reference picture
    const char* screen;
    const char* safeArea;  // empty: the whole screen
    int stage;
};

class LobbyScene : public ::testing::TestWithParam<Shape> {};

TEST_P(LobbyScene, MatchesItsReference) {
    const Shape& shape = GetParam();
    ScratchDir scratch;
    std::vector<std::string> options = {"--render",
                                        "--screen",
                                        shape.screen,
                                        "--data-dir",
                                        (scratch.Path() / "store").string(),
                                        "--seed",
                                        "5",
                                        "--clock",
                                        "2026-12-23T10:00:00"};
    if (*shape.safeArea) options.insert(options.end(), {"--safe-area", shape.safeArea});
    HeadlessProcess game(options);
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    // Stage 0 cleared throughout, so its neighbour is open and the next one still locked.
    const auto ask = [&](const std::string& line) { return game.AskJson(line); };
    ask("prefs set-text STAGE_CLEAR_DATA 2,2,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    ask("frames 2");
    ask("tap Canvas/NextSceneBtn");
    for (int i = 0; i < 20 && ask("state").value("scene", "") != "main"; ++i) ask("wait 0.5");
    ask("wait 1");
    if (!ask("state")["ad"].is_null()) ask("tap ad:close");
    ask("tap Canvas/SafeArea/Top/scroll/selector/" + std::to_string(shape.stage));
    // The strip has arrived and the fades are over.
    ask("wait 2");
    const nlohmann::json state = ask("state");
    ASSERT_EQ(state.value("scene", ""), "main") << state.dump();
    ASSERT_EQ(state.value("lobbyStage", -1), shape.stage) << state.dump();
    ASSERT_TRUE(state["popups"].empty()) << state.dump();

    EXPECT_TRUE(imagetest::FrameMatchesReference(game, scratch.Path(), shape.name));
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, LobbyScene,
                         ::testing::Values(Shape{"lobby_9x16", "1080x1920", "", 0},
                                           Shape{"lobby_9x19_5", "1080x2340", "0,70,1080,2140", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
