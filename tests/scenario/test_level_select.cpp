// The level select: each level shown by its state, a closed level refused, an open or
// cleared one started, and the popup held still while openings wait to be announced.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/SelectPopUp.h"
#include "progression/StageManager.h"

using flow::Msg;
using flow::Popups;
using nlohmann::json;

namespace {

// Prefix for the paths of the popup's parts given to Find and Tap.
const std::string kPopup = "popup:StageSelect";
// Indexed by level number, 0 to 2, the same number that iSelectLevel holds. The strings are used
// as row names in the paths, so their mixed capitals must stay as they are.
const std::array<std::string, 3> kLevels = {"normal", "Expert", "Master"};

// The stored level table: the given states first, every other level closed.
std::string Table(const std::vector<int>& first) {
    // Seven stages of three levels make 21 entries, and a level sits at stage * 3 + level. Given
    // {2, 1, 0, 1}, the text starts "2,1,0,1,0": stage 0 has Normal cleared (2), Expert open (1)
    // and Master closed (0), and entry 3 opens stage 1's Normal. States past the 21st are ignored.
    std::string text;
    for (size_t i = 0; i < 21; ++i)
        text += (i ? "," : "") + std::to_string(i < first.size() ? first[i] : 0);
    return text;
}

// The names of the effects played since the last asking.
std::vector<std::string> Effects(GameSession& session) {
    // Entries of other kinds are left out, so the tests can compare the whole list exactly. Asking
    // also starts a new count, which is why some callers throw the result away.
    std::vector<std::string> names;
    const json answer = session.Command("sounds");
    for (const json& played : answer["played"])
        if (played["kind"] == "effect") names.push_back(played["name"]);
    return names;
}

// In the lobby with stage 0's Normal level cleared and its Expert level and stage 1 open.
class LevelSelectTest : public ::testing::Test {
protected:
    // The table is stored before the lobby is entered, so the lobby already meets this progress. A
    // failed entry is fatal here, and gtest then skips the test body, which would otherwise use a
    // null stages pointer.
    void SetUp() override {
        session.PrefsSetText("STAGE_CLEAR_DATA", Table({2, 1, 0, 1}));
        ASSERT_TRUE(flow::EnterLobby(session));
        stages = StageManager::Instance();
    }

    // The stage has to be chosen before the popup opens, because OpenPopup is not told which one
    // to show. The last call discards the sounds made so far, so that a later Effects reports just
    // what the test itself caused.
    void Open(int stage) {
        stages->iSelectStage = stage;
        UIManager::Instance()->OpenPopup(UIManager::StageSelect, true);
        session.Frames(1);
        Effects(session);
    }

    // Null if the entry is of another type. Used where a test needs the component itself, to read
    // its thumbnails or call its handlers.
    SelectPopUp* Popup() {
        return dynamic_cast<SelectPopUp*>(
            UIManager::Instance()->PopUpList().at(UIManager::StageSelect).Get());
    }

    GameSession session;
    // Borrowed from the singleton in SetUp, not owned.
    StageManager* stages = nullptr;
};

}  // namespace

TEST_F(LevelSelectTest, EachLevelShowsItsGoalBuildingByItsState) {
    // The three states differ in two flags: cleared is white and unlocked, open is black and
    // unlocked, closed is black and locked.
    struct Level {
        std::string icon;
        bool white;
        bool locked;
        std::string goal;
        std::string target;
    };
    struct Case {
        int stage;
        std::string title;
        std::array<Level, 3> levels;
    };
    // Stage 0 shows one level in each state and stage 6 is closed throughout. The goal is 64 <<
    // (stage + 2 * level), so stage 6's Expert has 64 << 8 = 16384. Icon and target names carry
    // the stage number plus one, then the goal.
    const Case cases[] = {
        {0,
         "Mode1",
         {{{"BIcon_1_64", true, false, "64", "1_64"},
           {"BIcon_1_256", false, false, "256", "1_256"},
           {"BIcon_1_1024", false, true, "1024", "1_1024"}}}},
        {6,
         "Mode7",
         {{{"BIcon_7_4096", false, true, "4096", "7_4096"},
           {"BIcon_7_16384", false, true, "16384", "7_16384"},
           {"BIcon_7_65536", false, true, "65536", "7_65536"}}}},
    };
    for (const Case& c : cases) {
        Open(c.stage);
        SelectPopUp* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(session.Find(kPopup + "/BG/titleBG/Text").text, Msg(session, c.title));
        // In the order of kLevels, so that one index serves the row, the expectation and the
        // image.
        const std::array<engine::Image*, 3> thumbnails = {popup->Thumbnail_Normal.Get(),
                                                          popup->Thumbnail_Expert.Get(),
                                                          popup->Thumbnail_Master.Get()};
        for (size_t l = 0; l < 3; ++l) {
            const Level& want = c.levels[l];
            const std::string row = kPopup + "/" + kLevels[l];
            const std::string where = "stage " + std::to_string(c.stage) + " " + kLevels[l];
            EXPECT_EQ(session.Find(row + "/mission_icon").sprite, want.icon) << where;
            // Fatal, since the next check reads through the pointer.
            ASSERT_NE(thumbnails[l], nullptr) << where;
            EXPECT_EQ(thumbnails[l]->color,
                      want.white ? engine::Color::white() : engine::Color::black())
                << where;
            EXPECT_EQ(session.Find(row + "/lock").active, want.locked) << where;
            EXPECT_EQ(session.Find(row + "/mission_icon/number").text, want.goal) << where;
            // The message keys count from 1: Expert, level 1, reads dif2.
            EXPECT_EQ(session.Find(row + "/mode").text, Msg(session, "dif" + std::to_string(l + 1)))
                << where;
            EXPECT_EQ(session.Find(row + "/name").text, Msg(session, want.target)) << where;
            EXPECT_FALSE(session.Find(row + "/unlock_effect").active) << where;
        }
        EXPECT_TRUE(session.Find(kPopup + "/close_button").active);
        // Closing also clears the screen for the next stage's round.
        session.Tap(kPopup + "/close_button/TouchArea");
        EXPECT_EQ(Popups(session), json::array()) << "the close button closes it";
    }
}

TEST_F(LevelSelectTest, AClosedLevelHonksAndStartsNothing) {
    Open(0);
    session.Tap(kPopup + "/Master");
    // Compared as a whole list, so a second sound would fail as well as a missing one.
    EXPECT_EQ(Effects(session), std::vector<std::string>{"ui_honk"});
    EXPECT_EQ(Popups(session), json({"StageSelect"}));
    EXPECT_FALSE(SceneHandler::Instance()->bIsLoading);
    // Master would be 2, so the refused tap has left the selection alone.
    EXPECT_EQ(stages->iSelectLevel, 0);
}

TEST(LevelSelect, AnOpenOrClearedLevelStartsWithItsGoal) {
    struct Case {
        int level;
        int goal;
    };
    // Expert is open and Normal is cleared. Each gets its own session because the tap leaves the
    // lobby for the game.
    for (const Case c : {Case{1, 256}, Case{0, 64}}) {
        GameSession session;
        session.PrefsSetText("STAGE_CLEAR_DATA", Table({2, 1, 0, 1}));
        ASSERT_TRUE(flow::EnterLobby(session));
        StageManager::Instance()->iSelectStage = 0;
        // Neither case expects 2, so the later check on iSelectLevel passes only if the tap has
        // set it.
        StageManager::Instance()->iSelectLevel = 2;
        UIManager::Instance()->OpenPopup(UIManager::StageSelect, true);
        Effects(session);

        session.Tap(kPopup + "/" + kLevels[static_cast<size_t>(c.level)]);
        EXPECT_EQ(Effects(session), std::vector<std::string>{"sfx_clockding"}) << c.level;
        EXPECT_EQ(Popups(session), json::array()) << c.level;
        EXPECT_EQ(StageManager::Instance()->iSelectLevel, c.level);
        EXPECT_EQ(StageManager::Instance()->iClearGoal, c.goal);
        ASSERT_TRUE(flow::RunUntilSettled(session, "game")) << c.level;
        flow::CloseAd(session);
        // Read in the game scene, to show that the choice survived the change of scene.
        const json state = session.State();
        EXPECT_EQ(state["stage"], 0);
        EXPECT_EQ(state["level"], c.level);
        EXPECT_EQ(state["goal"], c.goal);
    }
}

TEST_F(LevelSelectTest, LevelsIgnoreTapsWhileOpeningsWaitOrAnotherPopupIsOnTop) {
    Open(0);
    // The pair is stage and level, here stage 0's Expert. One entry is enough to silence the three
    // rows, the closed Master included.
    stages->UnlockCheckList = {{0, 1}};
    for (const std::string& level : kLevels) session.Tap(kPopup + "/" + level);
    EXPECT_EQ(Effects(session), std::vector<std::string>{}) << "not even the honk";
    EXPECT_EQ(Popups(session), json({"StageSelect"}));
    EXPECT_FALSE(SceneHandler::Instance()->bIsLoading);

    // Emptied so that the Exit popup alone is what holds the input back below.
    stages->UnlockCheckList.clear();
    UIManager::Instance()->OpenPopup(UIManager::Exit, true);
    // Called directly rather than tapped, so the refusal rests on the handlers themselves. Expert
    // is open and would otherwise start.
    Popup()->OnClick_Expert();
    Popup()->OnClick_Close();
    EXPECT_EQ(Effects(session), std::vector<std::string>{});
    EXPECT_EQ(Popups(session), json({"StageSelect", "Exit"}));
    EXPECT_FALSE(SceneHandler::Instance()->bIsLoading);
}

TEST_F(LevelSelectTest, DuringTheAnnouncementsTheNewLevelLightsAndTheCloseButtonHides) {
    // Set before Open, so the popup finds the announcements already running when it appears.
    stages->UnlockCheckList = {{0, 1}, {1, 0}};
    stages->bUnlockMode = true;
    // One announcement is under way, so the lobby waits for it.
    stages->bUnlockProgress = true;
    Open(0);
    EXPECT_FALSE(session.Find(kPopup + "/close_button").active);
    EXPECT_FALSE(session.Find(kPopup + "/Expert/unlock_effect").active);
    // Just past the 0.4 s delay. The check before this wait shows that the light does not come on
    // at once.
    session.Wait(0.45);
    EXPECT_TRUE(session.Find(kPopup + "/Expert/unlock_effect").active) << "lit after 0.4 s";
    EXPECT_FALSE(session.Find(kPopup + "/normal/unlock_effect").active) << "cleared, not new";
    EXPECT_FALSE(session.Find(kPopup + "/Master/unlock_effect").active) << "still closed";

    // Reopened after the announcements: nothing lights, and it can be closed again.
    UIManager::Instance()->ClosePopupUI();
    stages->UnlockCheckList.clear();
    stages->bUnlockMode = false;
    Open(0);
    // The same wait as before, so a light that was still scheduled would have shown by now.
    session.Wait(0.45);
    EXPECT_FALSE(session.Find(kPopup + "/Expert/unlock_effect").active);
    EXPECT_TRUE(session.Find(kPopup + "/close_button").active);
}
