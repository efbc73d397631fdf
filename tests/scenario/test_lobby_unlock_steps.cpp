// The lobby's side of announcing what a clear opened: the wait before the first step with the
// lobby held, the strip moving to each opening, the picture of a new stage revealed, and the
// flash of the mission button the first time missions are there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Material.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/MissionManager.h"
#include "progression/StageItem.h"
#include "progression/StageManager.h"

using flow::Popups;
using nlohmann::json;

namespace {

MainScene* Lobby() { return SceneHandler::Instance()->mainScene(); }

// Reads how far the picture is uncovered: 0 is the locked picture, 1 the full one.
float Progress(int stage) {
    engine::Image* thumbnail = Lobby()->listStageItem[static_cast<size_t>(stage)]->GetThumbnail();
    return thumbnail->material()->GetFloat("_Progress");
}

// A path that leads to nothing counts as inactive, and so does an object whose parent is switched
// off.
bool Active(const std::string& path) {
    engine::GameObject* g = engine::Driver::Resolve(path).object;
    return g && g->activeInHierarchy();
}

// Progress as a clear of stage 0's Normal level leaves it: Normal cleared, Expert and stage 1
// open and both waiting to be announced, and the lobby last left at `shown`.
void ClearStageOneNormal(GameSession& session, const std::vector<eStageIndexData>& pending,
                         int shown) {
    // Entries go by stage * 3 + level, so the 1 at index 1 is stage 0's Expert and the 1 at index
    // 3 is stage 1's Normal.
    session.PrefsSetText("STAGE_CLEAR_DATA", "2,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    session.Frames(1);
    StageManager* stages = StageManager::Instance();
    // Filled in before the lobby is entered, because the lobby looks for pending openings on
    // arrival. Each pair is stage and level, and the index starts at the first of them.
    stages->UnlockCheckList = pending;
    stages->UnlockCheckIndex = 0;
    stages->iSelectStage = shown;
}

}  // namespace

TEST(LobbyUnlockSteps, TheFirstStepWaitsWithTheLobbyHeldThenTheStripGoesToTheOpening) {
    struct Case {
        const char* story;
        bool missionsJustOpened;
        double wait;
    };
    const Case cases[] = {
        {"after a clear", false, 1.0},
        {"when the clear also opened the missions", true, 2.0},
    };
    for (const Case& c : cases) {
        GameSession session;
        // Stage 3 has no opening of its own, so the strip must really travel to reach stage 0.
        ClearStageOneNormal(session, {{0, 1}, {1, 0}}, 3);
        MissionManager::Instance()->isFirstUnlock = c.missionsJustOpened;
        ASSERT_TRUE(flow::EnterLobby(session)) << c.story;
        MainScene* lobby = Lobby();
        // The wait is counted in frames from the moment of arrival.
        const int64_t arrived = engine::Time::frameCount;
        EXPECT_TRUE(Active("Canvas/SafeArea/Block")) << c.story;
        EXPECT_TRUE(UIManager::Instance()->bDisableBackKey) << c.story;
        EXPECT_EQ(session.State()["lobbyStage"], 3) << c.story;

        // While it waits, nothing the player does gets through.
        session.Key("back");
        session.Tap("Canvas/SafeArea/Top/scroll/selector/5");
        session.Tap("card:3");
        EXPECT_EQ(Popups(session), json::array()) << c.story;
        EXPECT_EQ(session.State()["lobbyStage"], 3) << c.story;

        // The tween on the strip marks the start of the first step.
        ASSERT_TRUE(flow::RunUntil(session, [&] {
            return engine::Tween::IsTweening(lobby->objScroll.Get());
        })) << c.story;
        // Sixty frames make a second, so the tolerance of 0.1 allows six frames either way.
        EXPECT_NEAR(static_cast<double>(engine::Time::frameCount - arrived) / 60, c.wait, 0.1)
            << c.story;
        // The lobby already reports the new stage while the strip is still on its way.
        EXPECT_EQ(session.State()["lobbyStage"], 0) << c.story;
        EXPECT_EQ(StageManager::Instance()->iSelectStage, 0) << c.story;

        ASSERT_TRUE(flow::RunUntil(session, [&] { return !Popups(session).empty(); })) << c.story;
        // A new level in a stage already open is announced over that stage's level select, so two
        // popups are stacked. A new stage, in the next test, gets a single popup of another kind.
        EXPECT_EQ(Popups(session), json({"StageSelect", "UnlockModePopUp"})) << c.story;
        EXPECT_FLOAT_EQ(lobby->objScroll->transform()->localPosition.x, 1800) << c.story;
        EXPECT_FLOAT_EQ(lobby->objPanorama->transform()->localPosition.x, 0) << c.story;
        // The block is lifted once the popups are there, but the back key stays held a little
        // longer.
        EXPECT_FALSE(Active("Canvas/SafeArea/Block")) << c.story;
        EXPECT_TRUE(
            Active("Canvas/SafeArea/Top/scroll/ScrollView/Viewport/Content/Stage1/mission/expert/"
                   "unlock_effect_small"))
            << c.story;
        // The announcement holds the back key while it slides in.
        session.Key("back");
        EXPECT_EQ(Popups(session), json({"StageSelect", "UnlockModePopUp"})) << c.story;
    }
}

TEST(LobbyUnlockSteps, ANewStagesPictureIsRevealedOverASecond) {
    GameSession session;
    // Level 0 of stage 1 is the opening of a whole stage, not of a further level.
    ClearStageOneNormal(session, {{1, 0}}, 0);
    ASSERT_TRUE(flow::EnterLobby(session));
    // Until its turn the new stage keeps its locked picture; the others show their state.
    EXPECT_FLOAT_EQ(Progress(0), 1);
    // Stage 1 is already open in the table, so 0 here means that its picture is held back for the
    // announcement. Stage 2 is 0 because it is closed.
    EXPECT_FLOAT_EQ(Progress(1), 0);
    EXPECT_FLOAT_EQ(Progress(2), 0);

    ASSERT_TRUE(flow::RunUntil(session, [&] { return !Popups(session).empty(); }));
    EXPECT_EQ(Popups(session), json({"UnlockThemePopUp"}));
    EXPECT_EQ(session.State()["lobbyStage"], 1);
    EXPECT_TRUE(
        Active("Canvas/SafeArea/Top/scroll/ScrollView/Viewport/Content/Stage2/mission/beginner/"
               "unlock_effect_small"));
    std::vector<float> seen;
    // Seventy samples, one a frame, cover a little more than the second the reveal takes.
    for (int i = 0; i < 70; ++i) {
        seen.push_back(Progress(1));
        session.Frames(1);
    }
    for (size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i], seen[i - 1]) << "frame " << i;
    EXPECT_LT(seen.front(), 0.05f);
    // Sample 30 is taken half a second in, so a steady reveal stands at one half.
    EXPECT_NEAR(seen[30], 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(seen.back(), 1);
    EXPECT_FLOAT_EQ(Progress(0), 1) << "only the new stage's picture moves";
}

TEST(LobbyUnlockSteps, TheMissionButtonFlashesOnceAtTheEndOfItsFirstTurn) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    const std::string button = "Canvas/SafeArea/Bottom/buttons/mission";
    const std::string flash = button + "/unlock_effect_small";
    // Held as a pointer, so the button can be switched off and on again directly.
    engine::GameObject* mission = engine::Driver::Resolve(button).object;
    ASSERT_NE(mission, nullptr);
    MissionManager::Instance()->isFirstUnlock = true;

    // The second round repeats the first exactly; the flash must stay away because the first has
    // used up isFirstUnlock.
    for (int appearance = 0; appearance < 2; ++appearance) {
        // Appearing is what starts the turn, so the button is hidden for a frame first.
        mission->SetActive(false);
        session.Frames(1);
        mission->SetActive(true);
        session.Wait(0.3);
        EXPECT_FALSE(Active(flash)) << "not before the turn ends";
        // Now 0.7 s after appearing: the turn has ended, and on the first round the flash is still
        // showing.
        session.Wait(0.4);
        EXPECT_EQ(Active(flash), appearance == 0) << "appearance " << appearance;
        EXPECT_FALSE(MissionManager::Instance()->isFirstUnlock);
        EXPECT_NEAR(mission->transform()->localEulerAngles().z, 0, 0.01) << "upright again";
        session.Wait(2.5);
        EXPECT_FALSE(Active(flash)) << "the flash goes by itself";
    }
}
