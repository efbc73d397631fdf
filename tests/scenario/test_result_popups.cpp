// The end of a game: a stuck board's question, the game-over and victory results with their
// ways home or into a new try, the score as they show it, and the review invitation.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "BoardTest.h"
#include "app/GameBoot.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/platform/Device.h"
#include "engine/render/BoxCollider.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/ScoreManager.h"
#include "progression/StageManager.h"
#include "services/AdmobManager.h"
#include "services/ReviewPopUp.h"
#include "services/WarningPopUp.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using boardtest::kOneFromGoal;
using boardtest::kStuck;
using flow::IsOpen;
using flow::Popups;
using nlohmann::json;

namespace {

// Looks a popup up by its kind and casts it to T. The answer is null both when the kind is not in
// the list and when the object found there is no T, so a caller must check it before use. The
// pointer is borrowed: the UI manager's list keeps the object.
template <typename T>
T* Popup(UIManager::ePopupType kind) {
    const auto& list = UIManager::Instance()->PopUpList();
    auto it = list.find(kind);
    return it == list.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
}

// A game on the stuck board, with the question it raises open.
class StuckBoardTest : public ::testing::Test {
protected:
    // Plays the one turn that leaves kStuck without a move and stops at the question. A failed
    // ASSERT here makes gtest skip the test body, so each test may rely on the warning being the
    // only open popup.
    void SetUp() override {
        boardtest::StartBoard(session, 0, 0, kStuck);
        const json state = boardtest::KeyTurn(session, "up");
        ASSERT_EQ(state["gameState"], "warning");
        ASSERT_EQ(Popups(session), json({"Warning"}));
    }

    // Answers the question with its give-up button and leaves the game-over result as the only
    // popup. An ASSERT in a helper returns from the helper alone: after a failure here the calling
    // test still runs on.
    void GiveUp() {
        session.Tap("popup:Warning/giveup/button");
        ASSERT_EQ(Popups(session), json({"GameOver"}));
    }

    // gtest builds a new fixture for each test, so every test plays in a session of its own.
    GameSession session;
};

}  // namespace

TEST_F(StuckBoardTest, TheQuestionAsksAndCannotBeDismissedByTheBackKey) {
    // The expected texts are looked up by message key, so a reworded message does not break the
    // test while a wrong key does.
    EXPECT_EQ(session.Find("popup:Warning/Desc").text, boardtest::Msg(session, "warning"));
    EXPECT_EQ(session.Find("popup:Warning/continue/button/Text").text,
              boardtest::Msg(session, "useitem"));
    EXPECT_EQ(session.Find("popup:Warning/giveup/button/Text").text,
              boardtest::Msg(session, "giveup"));
    EXPECT_TRUE(session.Find("popup:Warning/AdGroup_Reward/button").active)
        << "every opening offers a delivery for a video";
    // A borrowed pointer from the ad manager. The null check has to be an ASSERT, because the
    // headline is read through the pointer below.
    const engine::LocalAds::NativeAd* ad = AdmobManager::Instance()->nativeAd.get();
    ASSERT_NE(ad, nullptr) << "the native ad asked for at start has arrived";
    // The headline is compared after a frame has run with the popup open, not straight after the
    // opening.
    session.Frames(1);
    EXPECT_EQ(session.Find("popup:Warning/AdGroup_Native/HeadlineText").text, ad->GetHeadlineText())
        << "the card shows the native ad once it is open";

    // Two presses, so that a first one which only prepared a closing would show at the second.
    // Both the popup list and the game state must come through unchanged.
    session.Key("back");
    session.Key("back");
    EXPECT_EQ(Popups(session), json({"Warning"}));
    EXPECT_EQ(session.State()["gameState"], "warning");
}

TEST_F(StuckBoardTest, ContinueHandsTheBoardToTheBoosters) {
    // The question closes within the tap, so the list is empty before any frame runs. The move to
    // waitingForBoost is read two frames later.
    session.Tap("popup:Warning/continue/button");
    EXPECT_EQ(Popups(session), json::array());
    session.Frames(2);
    EXPECT_EQ(session.State()["gameState"], "waitingForBoost");
    // The same key that did nothing over the question now opens the pause popup, which shows that
    // the block ended with the question.
    session.Key("back");
    EXPECT_EQ(Popups(session), json({"Pause"})) << "the back key works again";
}

TEST_F(StuckBoardTest, ItsButtonsAndClickAreasRestWhileAnotherPopupCoversIt) {
    auto* warning = Popup<WarningPopUp>(UIManager::Warning);
    ASSERT_NE(warning, nullptr);
    // The collider is dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(warning->coliderMain);
    // A frame is run before every reading of enabled(), which gives the popup a chance to match
    // its colliders to what lies on top of it.
    session.Frames(1);
    EXPECT_TRUE(warning->coliderMain->enabled());

    UIManager::Instance()->OpenMsgPopup_OneBtn("warning");
    session.Frames(1);
    EXPECT_FALSE(warning->coliderMain->enabled());
    EXPECT_FALSE(warning->coliderHeadLine->enabled());
    // The handlers are called directly, past any touch handling, so this tests their own refusal
    // and not just the switched-off colliders. Had one of them acted, the question would be gone
    // from the list or the state would no longer be "warning".
    warning->OnClick_Continue();
    warning->OnClick_Giveup();
    EXPECT_EQ(Popups(session), json({"Warning", "Msg"}));
    EXPECT_EQ(session.State()["gameState"], "warning");

    // Closing the message uncovers the question. The colliders must come back by themselves in the
    // next frame, without the popup being opened again.
    session.Tap("popup:Msg/Button/1_Button/OK");
    session.Frames(1);
    EXPECT_TRUE(warning->coliderMain->enabled()) << "the card answers again once uncovered";
}

// Two ways through the same end: the labelled buttons first, then the close buttons of both
// popups. Each way must lose the stored game, show the result and arrive in the lobby with the
// back key working.
TEST_F(StuckBoardTest, GivingUpShowsTheResultAndHomeLeadsToTheLobby) {
    struct Case {
        std::string giveUp, home;
    };
    const Case cases[] = {{"popup:Warning/giveup/button", "popup:GameOver/homeButton"},
                          {"popup:Warning/close_button", "popup:GameOver/close_button"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.giveUp);
        // In the first pass SetUp has already left the question open. The second pass begins in
        // the lobby with no popup, so the stuck board has to be started and played again.
        if (Popups(session) != json({"Warning"})) {
            boardtest::StartBoard(session, 0, 0, kStuck);
            boardtest::KeyTurn(session, "up");
        }
        session.Command("sounds");
        session.Tap(c.giveUp);
        ASSERT_EQ(Popups(session), json({"GameOver"}));
        EXPECT_EQ(session.State()["gameState"], "over");
        // The record must be gone as soon as the result shows, not only after going home. It is
        // checked again in the lobby, so that the way back cannot have written a new one.
        EXPECT_FALSE(session.PrefsGet("ContinueData").exists) << "a lost game cannot continue";
        EXPECT_EQ(session.Find("popup:GameOver/title").text, boardtest::Msg(session, "fail"));
        EXPECT_EQ(session.Find("popup:GameOver/population").text, boardtest::Msg(session, "score"));
        EXPECT_EQ(session.Find("popup:GameOver/BEST/Text").text, boardtest::Msg(session, "Best"));
        EXPECT_EQ(session.Command("sounds")["music"], "BGM_Failure");

        session.Key("back");
        EXPECT_EQ(Popups(session), json({"GameOver"})) << "the result ignores the back key";

        session.Tap(c.home);
        EXPECT_EQ(Popups(session), json::array());
        // The flag belongs to the UI manager and outlives the popup. Left set by a closing result,
        // it would carry the block on into the lobby.
        EXPECT_FALSE(UIManager::Instance()->bDisableBackKey);
        ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
        // An advertisement may have come up on the way home. It is closed here so that it does not
        // stand over the next case's board.
        flow::CloseAd(session);
        EXPECT_FALSE(session.PrefsGet("ContinueData").exists);
    }
}

TEST_F(StuckBoardTest, AgainStartsAFreshBoard) {
    GiveUp();
    session.Tap("popup:GameOver/againButton");
    // A new game may open its start-booster offer; the result is gone.
    EXPECT_FALSE(IsOpen(session, "GameOver"));
    // Settle comes before the checks so that they see the board ready for input. Two tiles and a
    // score of 0 tell a new board from the lost one, which would still hold its tiles and points.
    const json state = boardtest::Settle(session);
    EXPECT_EQ(state["scene"], "game");
    EXPECT_EQ(state["gameState"], "waitingForInput");
    EXPECT_EQ(boardtest::Tiles(GridOf(state)), 2) << state.dump();
    EXPECT_EQ(state["score"], 0);
    EXPECT_FALSE(UIManager::Instance()->bDisableBackKey);
}

// Whether a screenshot popup can be opened depends on its template being present. The button is
// compared with that answer instead of a fixed true, so the test holds with and without the
// template.
TEST_F(StuckBoardTest, TheScreenshotButtonShowsOnlyWithItsPopup) {
    GiveUp();
    EXPECT_EQ(session.Find("popup:GameOver/screenshot").active,
              UIManager::HasPopupTemplate(UIManager::ScreenShot));
}

TEST_F(StuckBoardTest, TheScoreShowsSevenDigitsOrAllOfThem) {
    struct Case {
        int score;
        std::string shown;
    };
    // Seven is the least number of digits, not the most: 1234 gains three zeros, 9999999 just
    // fills the width, 12345678 runs to eight digits uncut, and 2147483647, the largest 32-bit
    // int, shows all ten.
    const Case cases[] = {{0, "0000000"},
                          {1234, "0001234"},
                          {9999999, "9999999"},
                          {12345678, "12345678"},
                          {2147483647, "2147483647"}};
    GiveUp();
    for (const Case& c : cases) {
        // The score is written straight into the manager, as no board could be played to these
        // values here. The result is closed and opened anew for each case, so the text read
        // belongs to an opening that came after the change.
        ScoreManager::Instance()->mScore = c.score;
        UIManager::Instance()->ClosePopupUI();
        UIManager::Instance()->OpenPopup(UIManager::GameOver, true);
        EXPECT_EQ(session.Find("popup:GameOver/ScoreText").text, c.shown) << c.score;
    }
}

TEST(VictoryPopup, AClearEndsInTheVictoryAndHomeLeadsToTheLobby) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kOneFromGoal);
    // kOneFromGoal needs this single turn to reach its goal of 64, which is also the score the
    // result shows below.
    ASSERT_EQ(boardtest::KeyTurn(session, "up")["gameState"], "clear");
    // The building's presentation opens the result when it is closed.
    ASSERT_TRUE(flow::RunUntil(
        session, [&] { return UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::ZoomIn); }));
    session.Wait(1);
    session.Tap("popup:ZoomIn/Scroll View/close_button");
    // The result must be on top before its parts are looked up by path, so this check ends the
    // test when it fails.
    ASSERT_TRUE(UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Victory));
    session.Command("sounds");
    session.Frames(1);

    EXPECT_EQ(session.Find("popup:Victory/title").text, boardtest::Msg(session, "success"));
    EXPECT_EQ(session.Find("popup:Victory/score_title").text, boardtest::Msg(session, "score"));
    EXPECT_EQ(session.Find("popup:Victory/BEST/Text").text, boardtest::Msg(session, "Best"));
    // The key is the stage counted from one, then the goal: stage 0 with goal 64 gives 1_64. The
    // picture's name puts BIcon_ in front of the same pair.
    EXPECT_EQ(session.Find("popup:Victory/frame_bottom/Text").text,
              boardtest::Msg(session, "1_64"));
    EXPECT_EQ(session.Find("popup:Victory/thumb").sprite, "BIcon_1_64");
    // 64 is padded to the seven digits that the game-over result uses too.
    EXPECT_EQ(session.Find("popup:Victory/ScoreText").text, "0000064");
    EXPECT_EQ(session.Find("popup:Victory/screenshot").active,
              UIManager::HasPopupTemplate(UIManager::ScreenShot));

    session.Key("back");
    EXPECT_TRUE(UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Victory))
        << "the result ignores the back key";

    // Going home from a win leaves the same things behind as going home from a loss: no popup, a
    // working back key, a settled lobby and no game to continue.
    session.Tap("popup:Victory/homeButton");
    EXPECT_EQ(Popups(session), json::array());
    EXPECT_FALSE(UIManager::Instance()->bDisableBackKey);
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    EXPECT_FALSE(session.PrefsGet("ContinueData").exists);
}

// Opens the result from the lobby with the stage, level and goal set by hand, so high goals can be
// checked without playing up to them. The three values have to agree, since together they stand
// for one building.
TEST(VictoryPopup, NamesTheGoalBuildingOfTheStageAndLevel) {
    struct Case {
        int stage, level;
        std::string name, icon;
    };
    const Case cases[] = {{2, 1, "3_1024", "BIcon_3_1024"}, {6, 2, "7_65536", "BIcon_7_65536"}};
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageManager* stages = StageManager::Instance();
        stages->iSelectStage = c.stage;
        stages->iSelectLevel = c.level;
        // The goal doubles with each stage and grows fourfold with each level: stage 2, level 1
        // gives 64 << 4 = 1024, and stage 6, level 2 gives 64 << 10 = 65536.
        stages->iClearGoal = 64 << (c.stage + 2 * c.level);
        UIManager::Instance()->OpenPopup(UIManager::Victory, true);
        EXPECT_EQ(session.Find("popup:Victory/frame_bottom/Text").text,
                  boardtest::Msg(session, c.name));
        EXPECT_EQ(session.Find("popup:Victory/thumb").sprite, c.icon);
        // No home button is pressed here, so the flag is put back by hand before the popup is
        // closed and the next case opens its own.
        UIManager::Instance()->bDisableBackKey = false;
        UIManager::Instance()->ClosePopupUI();
    }
}

namespace {

// The lobby after the first clear of a level whose goal is 1024; true once its invitation
// is on top.
bool LobbyAfterA1024Clear(GameSession& session, int frames) {
    // The answer is false in two cases: the lobby was not reached, or the invitation did not come
    // on top within the given frames.
    if (!flow::EnterLobby(session)) return false;
    // Set only once the lobby is open, so it is the running lobby that has to notice the value
    // during the frames that follow.
    StageManager::Instance()->clearValue = 1024;
    return flow::RunUntil(
        session, [] { return UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Review); },
        frames);
}

}  // namespace

TEST(ReviewPopup, TheLobbyAsksOnceAfterA1024Clear) {
    GameSession session;
    ASSERT_TRUE(LobbyAfterA1024Clear(session, 120));
    // The mark is stored while the invitation is still open, before any answer. A player who
    // leaves without choosing has therefore been asked as well.
    EXPECT_EQ(session.PrefsGet("REVIEW").text, "true");
    EXPECT_EQ(session.Find("popup:Review/Text/disc").text, boardtest::Msg(session, "review"));
    EXPECT_EQ(session.Find("popup:Review/Button/OK/text").text, boardtest::Msg(session, "Yes"));
    EXPECT_EQ(session.Find("popup:Review/Button/NO/text").text, boardtest::Msg(session, "No"));
    session.Tap("popup:Review/Button/NO");
    EXPECT_EQ(Popups(session), json::array());
    // "No" must close the popup without sending the player to any page.
    EXPECT_TRUE(engine::Device::OpenedUrls().empty());
    session.Frames(60);
    EXPECT_EQ(Popups(session), json::array()) << "not again in the same run";

    session.Restart();
    // The helper sets 1024 once more after the restart, so the reason for asking is there again
    // and what was kept from the first run has to hold the invitation back.
    EXPECT_FALSE(LobbyAfterA1024Clear(session, 120)) << "nor in a later one";
    EXPECT_EQ(Popups(session), json::array());
}

TEST(ReviewPopup, YesClosesItAndOpensTheStorePage) {
    GameSession session;
    ASSERT_TRUE(LobbyAfterA1024Clear(session, 120));
    session.Tap("popup:Review/Button/OK");
    EXPECT_EQ(Popups(session), json::array());
    // The size is an ASSERT because back() on an empty list is undefined. Exactly one page may be
    // opened, and its address is compared with the setting, not with a copy in the test.
    ASSERT_EQ(engine::Device::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Device::OpenedUrls().back(), GameSettings().GetString("reviewUrl"));
}

TEST(ReviewPopup, NoIsIgnoredUnderAnotherPopup) {
    GameSession session;
    ASSERT_TRUE(LobbyAfterA1024Clear(session, 120));
    UIManager* ui = UIManager::Instance();
    ui->OpenMsgPopup_OneBtn("review");
    // The handler is called directly, as a tap might be stopped by the covering message before it
    // got here. at() is fine without a check, since the helper has just seen the invitation on
    // top.
    dynamic_cast<ReviewPopUp*>(ui->PopUpList().at(UIManager::Review).Get())->OnClickNo();
    EXPECT_EQ(Popups(session), json({"Review", "Msg"}));
}
