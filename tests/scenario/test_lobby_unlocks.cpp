// What a clear opened, announced in the lobby: the two announcement popups on their own (the
// slide in from the left, the back key held meanwhile, what closing each one leads to), then
// whole sequences after a clear, ending in the review question after a 1024 clear.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/StageManager.h"

using flow::Msg;
using flow::Popups;
using nlohmann::json;

namespace {

engine::RectTransform* RectOf(const std::string& path) {
    engine::GameObject* g = engine::Driver::Resolve(path).object;
    return g ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
}

// The stored level table: the given states first, every other level closed.
std::string Table(const std::vector<int>& first) {
    std::string text;
    for (size_t i = 0; i < 21; ++i)
        text += (i ? "," : "") + std::to_string(i < first.size() ? first[i] : 0);
    return text;
}

GameSession::Options Screen(int width, int height) {
    GameSession::Options options;
    options.screenWidth = width;
    options.screenHeight = height;
    return options;
}

// Plays nothing but applies the clear of a level on the board, as the board does when its
// goal is built, then goes back to the lobby, which finds what the clear opened waiting to be
// announced.
void ClearAndReturn(GameSession& session, int stage, int level, int goal) {
    session.Command("start " + std::to_string(stage) + " " + std::to_string(level));
    ASSERT_TRUE(flow::RunUntilSettled(session, "game"));
    flow::CloseAd(session);
    StageManager* stages = StageManager::Instance();
    ASSERT_EQ(stages->iClearGoal, goal);
    stages->clearValue = goal;
    stages->UpdateCurStageState();
    SceneHandler::Instance()->LoadMain();
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    flow::CloseAd(session);
}

testing::AssertionResult WaitForPopups(GameSession& session, const json& popups, int limit = 600) {
    if (flow::RunUntil(
            session, [&] { return Popups(session) == popups; }, limit))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "open: " << Popups(session).dump() << ", stage "
                                       << session.State()["lobbyStage"].dump();
}

// Where the strip's content stands for stage i.
float StripX(int stage) { return 1800.0f - 600.0f * static_cast<float>(stage); }

float LobbyStripX() {
    MainScene* lobby = SceneHandler::Instance()->mainScene();
    engine::GameObject* content = lobby ? lobby->objScroll.Get() : nullptr;
    return content ? content->transform()->localPosition.x : NAN;
}

}  // namespace

TEST(UnlockPopups, AnnouncementsSlideInFromTheLeftWithTheBackKeyHeld) {
    struct Case {
        std::string kind;
        float y;
        std::string title;
        int width, height;
    };
    const Case cases[] = {
        {"UnlockThemePopUp", 0, "unlock2", 1080, 1920},
        {"UnlockModePopUp", -700, "unlock1", 1080, 1920},
        {"UnlockModePopUp", -700, "unlock1", 1080, 2340},
    };
    for (const Case& c : cases) {
        const std::string where = c.kind + " at " + std::to_string(c.height);
        GameSession session(Screen(c.width, c.height));
        ASSERT_TRUE(flow::EnterLobby(session)) << where;
        UIManager* ui = UIManager::Instance();
        ui->OpenPopup(*UIManager::PopupTypeFromName(c.kind), false);
        const std::string popup = "popup:" + c.kind;
        engine::RectTransform* rect = RectOf(popup);
        engine::RectTransform* panel = RectOf(popup + "/BG");
        ASSERT_TRUE(rect && panel) << where;

        EXPECT_TRUE(ui->bDisableBackKey) << where;
        EXPECT_FALSE(ui->bPopupOpen()) << where << ": the lobby stays in view";
        EXPECT_EQ(session.Find(popup + "/txt").text, Msg(session, c.title)) << where;
        if (c.height == 1920) {
            // At the reference size a canvas unit is a pixel.
            const float start = -(1080.0f / 2 + panel->rect().width / 2);
            EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{start, c.y})) << where;
        }
        session.Frames(1);
        // Its panel waits just out of sight, whatever the screen's shape.
        EXPECT_NEAR(panel->GetScreenRect().x + panel->GetScreenRect().width, 0, 1) << where;

        session.Key("back");
        EXPECT_EQ(Popups(session), json({c.kind})) << where << ": not while it slides";
        ASSERT_TRUE(flow::RunUntil(
            session, [&] { return !ui->bDisableBackKey; }, 60))
            << where;
        EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{0, c.y})) << where;
        session.Frames(1);
        const engine::Rect onScreen = panel->GetScreenRect();
        EXPECT_NEAR(onScreen.x + onScreen.width / 2, c.width / 2.0f, 1) << where;

        session.Key("back");
        EXPECT_EQ(Popups(session), json::array()) << where << ": the back key works again";
    }
}

TEST(UnlockPopups, ClosingTheStageAnnouncementAnnouncesItsFirstLevel) {
    GameSession session;
    session.PrefsSetText("STAGE_CLEAR_DATA", Table({2, 1, 0, 1}));
    ASSERT_TRUE(flow::EnterLobby(session));
    StageManager::Instance()->iSelectStage = 1;
    UIManager::Instance()->OpenPopup(UIManager::UnlockThemePopUp, false);
    session.Wait(0.5);
    session.Tap("popup:UnlockThemePopUp/close");
    EXPECT_EQ(Popups(session), json::array());
    session.Wait(0.1);
    EXPECT_EQ(Popups(session), json({"StageSelect", "UnlockModePopUp"}));
    EXPECT_TRUE(UIManager::Instance()->bPopupOpen()) << "the level select dims the lobby";
    EXPECT_EQ(session.Find("popup:StageSelect/BG/titleBG/Text").text, Msg(session, "Mode2"));
}

TEST(UnlockPopups, ClosingTheLevelAnnouncementTakesOnlyTheLevelSelectWithIt) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    UIManager* ui = UIManager::Instance();
    ui->OpenPopup(UIManager::StageSelect, true);
    ui->OpenPopup(UIManager::UnlockModePopUp, false);
    session.Wait(0.5);
    session.Tap("popup:UnlockModePopUp/close");
    EXPECT_EQ(Popups(session), json::array());
    EXPECT_FALSE(ui->bPopupOpen());

    // Anything else below it is not its to close.
    ui->OpenPopup(UIManager::Exit, true);
    ui->OpenPopup(UIManager::UnlockModePopUp, false);
    session.Wait(0.5);
    session.Tap("popup:UnlockModePopUp/close");
    EXPECT_EQ(Popups(session), json({"Exit"}));
}

TEST(LobbyUnlocks, ANewLevelAndANewStageAreAnnouncedInTurnThenTheSequenceEnds) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    ClearAndReturn(session, 0, 0, 64);
    StageManager* stages = StageManager::Instance();
    ASSERT_EQ(stages->UnlockCheckList, (std::vector<eStageIndexData>{{0, 1}, {1, 0}}));
    EXPECT_TRUE(stages->bUnlockMode);

    // (0, 1): the level select of stage 0 with its Expert level lit, and the level banner.
    ASSERT_TRUE(WaitForPopups(session, {"StageSelect", "UnlockModePopUp"}));
    EXPECT_EQ(session.State()["lobbyStage"], 0);
    EXPECT_EQ(stages->iSelectStage, 0);
    EXPECT_FLOAT_EQ(LobbyStripX(), StripX(0));
    EXPECT_EQ(session.Find("popup:StageSelect/BG/titleBG/Text").text, Msg(session, "Mode1"));
    EXPECT_FALSE(session.Find("popup:StageSelect/close_button").active);
    session.Wait(0.5);
    EXPECT_TRUE(session.Find("popup:StageSelect/Expert/unlock_effect").active);
    session.Tap("popup:UnlockModePopUp/close");
    EXPECT_EQ(Popups(session), json::array());

    // (1, 0): the lobby moves to stage 1 and announces the stage, then its first level.
    ASSERT_TRUE(WaitForPopups(session, {"UnlockThemePopUp"}));
    EXPECT_EQ(stages->UnlockCheckIndex, 1);
    EXPECT_EQ(session.State()["lobbyStage"], 1);
    EXPECT_EQ(stages->iSelectStage, 1);
    EXPECT_FLOAT_EQ(LobbyStripX(), StripX(1));
    session.Wait(0.5);
    session.Tap("popup:UnlockThemePopUp/close");
    ASSERT_TRUE(WaitForPopups(session, {"StageSelect", "UnlockModePopUp"}, 30));
    EXPECT_EQ(session.Find("popup:StageSelect/BG/titleBG/Text").text, Msg(session, "Mode2"));
    session.Wait(0.5);
    EXPECT_TRUE(session.Find("popup:StageSelect/normal/unlock_effect").active);
    session.Tap("popup:UnlockModePopUp/close");

    // The end: nothing pending, nothing more opens, and the lobby takes input again.
    session.Wait(1);
    EXPECT_EQ(Popups(session), json::array());
    EXPECT_TRUE(stages->UnlockCheckList.empty());
    EXPECT_EQ(stages->UnlockCheckIndex, 0);
    EXPECT_FALSE(stages->bUnlockMode);
    EXPECT_FALSE(stages->bUnlockProgress);
    EXPECT_TRUE(SceneHandler::Instance()->mainScene()->CheckPossibleInput());
    EXPECT_FALSE(session.PrefsGet("REVIEW").exists) << "no 1024 was cleared";
}

TEST(LobbyUnlocks, TheReviewQuestionFollowsTheLastAnnouncementAfterA1024ClearOnce) {
    GameSession session;
    // Stage 0 Normal and Expert cleared, so its Master level (goal 1024) is open.
    session.PrefsSetText("STAGE_CLEAR_DATA", Table({2, 2, 1, 1, 0, 0, 0, 0, 0, 1}));
    ASSERT_TRUE(flow::EnterLobby(session));
    ClearAndReturn(session, 0, 2, 1024);
    StageManager* stages = StageManager::Instance();
    ASSERT_EQ(stages->UnlockCheckList, (std::vector<eStageIndexData>{{5, 0}}));

    ASSERT_TRUE(WaitForPopups(session, {"UnlockThemePopUp"}));
    EXPECT_FALSE(session.PrefsGet("REVIEW").exists) << "not while the announcements run";
    session.Wait(0.5);
    session.Tap("popup:UnlockThemePopUp/close");
    ASSERT_TRUE(WaitForPopups(session, {"StageSelect", "UnlockModePopUp"}, 30));
    session.Wait(0.5);
    session.Tap("popup:UnlockModePopUp/close");
    session.Wait(0.2);
    EXPECT_EQ(Popups(session), json({"Review"}));
    EXPECT_EQ(session.PrefsGet("REVIEW").text, "true");

    // Once per installation: another sequence ending the same way asks nothing.
    UIManager::Instance()->ClosePopupUI();
    stages->UnlockCheckList = {{5, 0}};
    stages->ResetUnlockMode();
    session.Wait(1);
    EXPECT_EQ(Popups(session), json::array());
}
