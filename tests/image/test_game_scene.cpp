// The game scene as the player sees it, drawn by the real program with --render: a full board
// of one theme under the top and bottom bars, at the two screen shapes phones come in, against
// the committed references.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../scenario/harness/HeadlessProcess.h"
#include "../unit/ScratchDir.h"
#include "harness/ImageCheck.h"

namespace {

struct Shape {
    const char* name;  // of the reference picture
    const char* screen;
    int stage;
};

// Every building value once, so that the whole climb of the theme stands on the board.
constexpr const char* kFullBoard =
    "2,4,8,16,32,64,128,256,512,1024,2048,4096,8192,16384,32768,65536";

// Sends a command and fails the test (naming it) unless the answer is a JSON object without
// an error.
nlohmann::json Ask(HeadlessProcess& game, const std::string& line) {
    const std::optional<std::string> answer = game.Ask(line);
    if (!answer) {
        ADD_FAILURE() << line << ": no answer\n" << game.Log();
        return {};
    }
    nlohmann::json json = nlohmann::json::parse(*answer, nullptr, false);
    if (!json.is_object() || json.contains("error")) ADD_FAILURE() << line << ": " << *answer;
    return json;
}

// Closes the advertisement on screen, if any: the title's and the board's first interstitial.
void CloseAd(HeadlessProcess& game) {
    if (!Ask(game, "state").value("ad", nlohmann::json()).is_null()) Ask(game, "tap ad:close");
}

class GameScene : public ::testing::TestWithParam<Shape> {};

TEST_P(GameScene, MatchesItsReference) {
    const Shape& shape = GetParam();
    ScratchDir scratch;
    HeadlessProcess game({"--render", "--screen", shape.screen, "--data-dir",
                          (scratch.Path() / "store").string(), "--seed", "5", "--clock",
                          "2026-12-23T10:00:00"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    Ask(game, "frames 5");
    Ask(game, "tap Canvas/NextSceneBtn");
    Ask(game, "wait 4");
    CloseAd(game);
    Ask(game, std::string("prefs set-text ContinueData ") + kFullBoard);
    Ask(game, "start " + std::to_string(shape.stage) + " 0");
    Ask(game, "wait 4");
    CloseAd(game);
    Ask(game, "wait 1.5");
    const nlohmann::json state = Ask(game, "state");
    ASSERT_EQ(state.value("scene", ""), "game") << state.dump();
    ASSERT_EQ(state.value("gameState", ""), "waitingForInput") << state.dump();

    const std::string file = (scratch.Path() / "frame.png").string();
    Ask(game, "shot " + file);
    EXPECT_EQ(game.Finish(), 0) << game.Log();
    imagetest::Picture picture;
    ASSERT_TRUE(imagetest::Load(file, picture)) << file;
    EXPECT_TRUE(imagetest::MatchesReference(picture, shape.name));
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, GameScene,
                         ::testing::Values(Shape{"game_scene_9x16", "1080x1920", 0},
                                           Shape{"game_scene_9x19_5", "1080x2340", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
