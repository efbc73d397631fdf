// Two popups as the player sees them, drawn by the real program with --render against the
// committed references: the level select over the lobby (one level cleared, one open, one
// locked) and the pause menu over a full board on the taller screen.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "../scenario/harness/FullBoard.h"
#include "../scenario/harness/HeadlessProcess.h"
#include "../unit/ScratchDir.h"
#include "harness/ProgramFrame.h"

namespace {

using Ask = std::function<nlohmann::json(const std::string&)>;

struct Case {
    const char* name;  // of the reference picture
    const char* screen;
    // Brings the popup on screen; empty when it got there.
    std::function<std::string(const Ask&)> reach;
    const char* popups;  // the stack it must leave, as `state` lists it
};

std::string LevelSelect(const Ask& ask) {
    ask("prefs set-text STAGE_CLEAR_DATA 2,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    ask("frames 2");
    ask("tap Canvas/NextSceneBtn");
    for (int i = 0; i < 20 && ask("state").value("scene", "") != "main"; ++i) ask("wait 0.5");
    ask("wait 1");
    if (!ask("state")["ad"].is_null()) ask("tap ad:close");
    ask("wait 1");
    if (ask("tap card:0").contains("error")) return "no card for stage 0";
    ask("wait 1");
    return {};
}

std::string PauseMenu(const Ask& ask) {
    if (std::string why = harness::ReachFullBoard(ask, 3); !why.empty()) return why;
    ask("wait 2");
    if (ask("tap Canvas/SafeArea/Bottom/Pause_button").contains("error")) return "no pause button";
    ask("wait 1");
    return {};
}

class PopupFrame : public ::testing::TestWithParam<Case> {};

TEST_P(PopupFrame, MatchesItsReference) {
    const Case& c = GetParam();
    ScratchDir scratch;
    HeadlessProcess game({"--render", "--screen", c.screen, "--data-dir",
                          (scratch.Path() / "store").string(), "--seed", "5", "--clock",
                          "2026-12-23T10:00:00"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    const Ask ask = [&](const std::string& line) { return game.AskJson(line); };
    ASSERT_EQ(c.reach(ask), "") << game.Log();
    const nlohmann::json state = ask("state");
    ASSERT_EQ(state["popups"].dump(), c.popups) << state.dump();

    EXPECT_TRUE(imagetest::FrameMatchesReference(game, scratch.Path(), c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Popups, PopupFrame,
    ::testing::Values(Case{"level_select_9x16", "1080x1920", LevelSelect, R"(["StageSelect"])"},
                      Case{"pause_9x19_5", "1080x2340", PauseMenu, R"(["Pause"])"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
