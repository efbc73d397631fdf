// The game scene as the player sees it, drawn by the real program with --render: a full board
// of one theme under the top and bottom bars, at the two screen shapes phones come in, against
// the committed references.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "../scenario/harness/FullBoard.h"
#include "../scenario/harness/HeadlessProcess.h"
#include "../unit/ScratchDir.h"
#include "harness/ProgramFrame.h"

namespace {

struct Shape {
    const char* name;  // of the reference picture
    const char* screen;
    int stage;
};

class GameScene : public ::testing::TestWithParam<Shape> {};

TEST_P(GameScene, MatchesItsReference) {
    const Shape& shape = GetParam();
    ScratchDir scratch;
    HeadlessProcess game({"--render", "--screen", shape.screen, "--data-dir",
                          (scratch.Path() / "store").string(), "--seed", "5", "--clock",
                          "2026-12-23T10:00:00"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    const harness::Ask ask = [&](const std::string& line) { return game.AskJson(line); };
    ASSERT_EQ(harness::ReachFullBoard(ask, shape.stage), "") << game.Log();
    // The scene's fade-in and the closed advertisement's fade-out are over.
    ask("wait 2");
    const nlohmann::json state = ask("state");
    ASSERT_EQ(state.value("scene", ""), "game") << state.dump();
    ASSERT_EQ(state.value("gameState", ""), "waitingForInput") << state.dump();

    EXPECT_TRUE(imagetest::FrameMatchesReference(game, scratch.Path(), shape.name));
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, GameScene,
                         ::testing::Values(Shape{"game_scene_9x16", "1080x1920", 0},
                                           Shape{"game_scene_9x19_5", "1080x2340", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
