// A new player's whole path, by taps and keys only: title, lobby, a stage card, the level
// select, the board, pause and leave; and a clear through the building's presentation and the
// victory to the announcements of what it opened, back in a lobby that takes input again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "BoardTest.h"
#include "app/MainScene.h"
#include "engine/core/GameObject.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/StageManager.h"

using flow::Popups;
using nlohmann::json;

namespace {

const std::string kPause = "Canvas/SafeArea/Bottom/Pause_button";

MainScene* Lobby() { return engine::GameObject::FindObjectOfType<MainScene>(); }

bool LobbyTakesInput() {
    MainScene* lobby = Lobby();
    return lobby && lobby->ContinueCheck && lobby->CheckPossibleInput();
}

// From the lobby: the stage card, then a level of the level select, until the board waits.
json PlayFromCard(GameSession& session, int stage, const std::string& level) {
    EXPECT_NE(session.Tap("card:" + std::to_string(stage)), "");
    EXPECT_EQ(Popups(session), json::array({"StageSelect"}));
    EXPECT_NE(session.Tap("popup:StageSelect/" + level), "");
    EXPECT_TRUE(flow::RunUntilSettled(session, "game"));
    // The interstitial a game start asks for may come a moment later.
    session.Wait(1);
    flow::CloseAd(session);
    flow::DeclineStartBoost(session);
    return boardtest::Settle(session);
}

}  // namespace

TEST(PlayerPath, FromTheTitleToABoardAndBackToTheLobby) {
    GameSession session;
    session.Frames(1);
    for (int i = 0; i < 3; ++i) session.Tap("Canvas/NextSceneBtn");
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    flow::CloseAd(session);
    ASSERT_TRUE(flow::RunUntil(session, LobbyTakesInput));
    EXPECT_EQ(Popups(session), json::array()) << "a fresh install has nothing to continue";

    json board = PlayFromCard(session, 0, "normal");
    ASSERT_EQ(board["gameState"], "waitingForInput");
    EXPECT_EQ(board["stage"], 0);
    EXPECT_EQ(board["goal"], 64);
    EXPECT_EQ(boardtest::Tiles(boardtest::GridOf(board)), 2);

    const json before = board;
    for (const char* key : {"left", "up", "right", "down"}) {
        board = boardtest::KeyTurn(session, key);
        if (board["grid"] != before["grid"]) break;
    }
    EXPECT_NE(board["grid"], before["grid"]) << "a move changed the board";
    EXPECT_TRUE(session.PrefsGet("ContinueData").exists) << "the unfinished game is kept";

    EXPECT_EQ(session.Tap(kPause), kPause);
    ASSERT_EQ(Popups(session), json::array({"Pause"}));
    session.Tap("popup:Pause/btn_home");
    ASSERT_EQ(Popups(session), json::array({"Pause", "Msg"}));
    session.Tap("popup:Msg/Button/2_Button/OK");
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    flow::CloseAd(session);
    EXPECT_EQ(Popups(session), json::array()) << "left on purpose: no continue question";
    EXPECT_FALSE(session.PrefsGet("ContinueData").exists);
    EXPECT_TRUE(flow::RunUntil(session, LobbyTakesInput));
}

TEST(PlayerPath, AClearEndsInTheVictoryAndTheLobbyAnnouncesTheNextLevel) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    ASSERT_TRUE(flow::RunUntil(session, LobbyTakesInput));
    // One merge from the goal, stored as an unfinished game only once the lobby is up.
    session.PrefsSetText("ContinueData",
                         boardtest::ContinueText(boardtest::FromRows(
                             {{{0, 0, 0, 0}, {32, 0, 0, 0}, {32, 0, 0, 0}, {0, 0, 0, 0}}})));
    ASSERT_EQ(PlayFromCard(session, 0, "normal")["gameState"], "waitingForInput");

    EXPECT_EQ(boardtest::KeyTurn(session, "up")["gameState"], "clear");
    session.Key("back");
    EXPECT_EQ(Popups(session), json::array()) << "the back key rests while the city is shown";
    ASSERT_TRUE(
        flow::RunUntil(session, [&] { return Popups(session) == json::array({"ZoomIn"}); }));
    session.Wait(2);
    session.Tap("popup:ZoomIn/Scroll View/close_button");
    ASSERT_EQ(Popups(session), json::array({"Victory"}));
    session.Tap("popup:Victory/homeButton");

    // Back in the lobby the clear's opening is announced: the level select of stage 0 with the
    // new level's banner in front of it.
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    flow::CloseAd(session);
    ASSERT_TRUE(flow::RunUntil(session, [&] {
        return Popups(session) == json::array({"StageSelect", "UnlockModePopUp"});
    }));
    EXPECT_EQ(StageManager::Instance()->GetStageClearValue(0, 0), 2);
    EXPECT_EQ(StageManager::Instance()->GetStageClearValue(0, 1), 1);
    EXPECT_FALSE(LobbyTakesInput());
    session.Wait(1);
    session.Tap("popup:UnlockModePopUp/close");
    EXPECT_EQ(Popups(session), json::array()) << "the banner takes the level select with it";

    // Then the next stage: the lobby scrolls to it, announces it, and its Normal level.
    ASSERT_TRUE(flow::RunUntil(
        session, [&] { return Popups(session) == json::array({"UnlockThemePopUp"}); }));
    EXPECT_EQ(session.State()["lobbyStage"], 1);
    EXPECT_EQ(StageManager::Instance()->GetStageClearValue(1, 0), 1);
    session.Wait(1);
    session.Tap("popup:UnlockThemePopUp/close");
    ASSERT_TRUE(flow::RunUntil(session, [&] {
        return Popups(session) == json::array({"StageSelect", "UnlockModePopUp"});
    }));
    session.Wait(1);
    session.Tap("popup:UnlockModePopUp/close");
    EXPECT_TRUE(flow::RunUntil(session, LobbyTakesInput));

    // The opened level can be played straight away.
    session.Tap("card:0");
    session.Tap("popup:StageSelect/Expert");
    ASSERT_TRUE(flow::RunUntilSettled(session, "game"));
    EXPECT_EQ(session.State()["goal"], 256);
}
