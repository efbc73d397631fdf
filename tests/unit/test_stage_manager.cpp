// Stages and levels: goals and the names built from them, the stored table of level states,
// what each clear opens and how the openings queue up, and a stored table that is damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTest.h"
#include "app/Constant.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/GetValue.h"
#include "progression/StageManager.h"

using engine::PlayerPrefs;

namespace {

// The stored form of a table whose first fields are given and the rest closed.
std::string Fields(const std::vector<int>& first) {
    // A table has 21 fields, three levels for each of seven stages, and the state of a level sits
    // at stage * 3 + level. Fields({2, 1, 0, 1}) thus gives stage 0 the states 2, 1, 0, the first
    // level of stage 1 the state 1, and 0 to the rest. Entries past the 21st are dropped.
    std::string text;
    for (int i = 0; i < 21; ++i) {
        if (i) text += ",";
        text += std::to_string(i < static_cast<int>(first.size()) ? first[i] : 0);
    }
    return text;
}

// Walks the levels in the order of the stored text, so states held in memory can be compared with
// Fields() as strings.
std::string TableOf(const StageManager& m) {
    std::vector<int> states;
    for (int s = 0; s < 7; ++s)
        for (int l = 0; l < 3; ++l) states.push_back(m.GetStageClearValue(s, l));
    return Fields(states);
}

using Entries = std::vector<eStageIndexData>;

// A test that needs a certain table stores it before its first Instance() call, because text
// stored after that call is not picked up.
class StageManagerTest : public enginetest::StoreTest {
protected:
    static std::string Stored() { return PlayerPrefs::GetString(Constant::STAGE_CLEAR_DATA); }

    // Plays the level to its goal, as the board does when the goal building stands.
    static void Clear(StageManager* m, int stage, int level) {
        // UpdateCurStageState takes no arguments and works from the selection and the goal, so all
        // three members are set before the call.
        m->iSelectStage = stage;
        m->iSelectLevel = level;
        m->iClearGoal = GetValue::Instance()->GetGoalValue(stage, level);
        m->UpdateCurStageState();
    }
};

TEST_F(StageManagerTest, FreshInstallOpensOnlyTheFirstLevelAndStoresTheTable) {
    StageManager* m = StageManager::Instance();
    // State 0 is closed, 1 open and 2 cleared. With nothing stored, getting the instance already
    // writes the table, unlike a damaged table, which stays as it was until the next clear.
    EXPECT_EQ(Stored(), "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(TableOf(*m), Fields({1}));
    EXPECT_EQ(m->StageClearCheckList.size(), 7u);
    EXPECT_FALSE(m->CheckUnlockMode());
}

TEST_F(StageManagerTest, ClearingTheFirstLevelOpensTheNextLevelAndTheNextStage) {
    StageManager* m = StageManager::Instance();
    Clear(m, 0, Constant::LEVEL_NORMAL);
    // Stage 0 Normal has the goal 64. Its double, 128, is the Normal goal of stage 1, at index 3,
    // and the next level of stage 0 is index 1.
    EXPECT_EQ(Stored(), Fields({2, 1, 0, 1}));
    EXPECT_EQ(m->UnlockCheckList, (Entries{{0, 1}, {1, 0}}));
    EXPECT_EQ(m->UnlockCheckIndex, 0);
    EXPECT_TRUE(m->CheckUnlockMode());
    EXPECT_EQ(m->GetCurrentUnlockData(), eStageIndexData(0, 1));
}

TEST_F(StageManagerTest, ExpertClearOpensMasterAndAStageThreeAhead) {
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, Fields({2, 1, 0, 1}));
    StageManager* m = StageManager::Instance();
    Clear(m, 0, Constant::LEVEL_EXPERT);
    // The Expert goal 256 doubled is 512, the Normal goal of stage 3, which is index 3 * 3 = 9 in
    // the table below.
    EXPECT_EQ(m->UnlockCheckList, (Entries{{0, 2}, {3, 0}}));
    EXPECT_EQ(Stored(), Fields({2, 2, 1, 1, 0, 0, 0, 0, 0, 1}));
}

// Each clear opens the next level of its stage and the stage whose Normal goal is twice
// the cleared goal, if there is one.
TEST_F(StageManagerTest, WhatEachClearOpens) {
    struct OpenCase {
        int stage, level;
        Entries opened;
    };
    // The doubled goals decide the stage: (2, 0) has 256, so 512 opens stage 3; (3, 1) and (1, 2)
    // both have 2048, so 4096 opens stage 6. (4, 1) doubles to 8192, above the highest Normal goal
    // of 4096, so no stage follows. Level 2 is the last of its stage and has no next level to
    // open.
    const OpenCase cases[] = {
        {2, 0, {{2, 1}, {3, 0}}},
        {6, 0, {{6, 1}}},
        {3, 1, {{3, 2}, {6, 0}}},
        {4, 1, {{4, 2}}},
        {1, 2, {{6, 0}}},
        {2, 2, {}},
        {6, 2, {}},
    };
    for (const OpenCase& c : cases) {
        // Each case needs a manager that loads its own table, so the world is reset and an empty
        // store opened before the table is stored and Instance() is called.
        engine::World::Reset();
        PlayerPrefs::OpenMemory("t");
        std::vector<int> states(21, 0);
        // A table with every level closed would load with the first one open, so it is opened here
        // to keep the expected table equal to the stored one. No case uses stage 0, so the next
        // line never overwrites it.
        states[0] = 1;
        states[c.stage * 3 + c.level] = 1;
        PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, Fields(states));
        StageManager* m = StageManager::Instance();
        Clear(m, c.stage, c.level);
        EXPECT_EQ(m->UnlockCheckList, c.opened) << c.stage << "," << c.level;
        states[c.stage * 3 + c.level] = 2;
        for (const eStageIndexData& e : c.opened) states[e._stageIdx * 3 + e._levelIdx] = 1;
        EXPECT_EQ(Stored(), Fields(states)) << c.stage << "," << c.level;
    }
}

TEST_F(StageManagerTest, AStageAlreadyOpenIsNotAnnouncedAgain) {
    // Stage 3 Normal opened earlier by the Expert clear of stage 0.
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, Fields({2, 2, 1, 2, 1, 0, 1, 0, 0, 1}));
    StageManager* m = StageManager::Instance();
    Clear(m, 2, Constant::LEVEL_NORMAL);
    // The goal 256 of stage 2 Normal leads to stage 3, but that stage is at state 1 already, so
    // just the next level joins the list.
    EXPECT_EQ(m->UnlockCheckList, (Entries{{2, 1}}));
}

TEST_F(StageManagerTest, PendingOpeningsSortByStageThenLevel) {
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, Fields({2, 1, 0, 1}));
    StageManager* m = StageManager::Instance();
    Clear(m, 1, Constant::LEVEL_NORMAL);
    // Stands for a player who has passed the first pending opening. The second clear adds (0, 2),
    // which sorts before it, so the index has to return to 0 and (1, 1) comes up again.
    m->UnlockCheckIndex = 1;
    Clear(m, 0, Constant::LEVEL_EXPERT);
    EXPECT_EQ(m->UnlockCheckList, (Entries{{0, 2}, {1, 1}, {2, 0}, {3, 0}}));
    EXPECT_EQ(m->UnlockCheckIndex, 0);
}

TEST_F(StageManagerTest, ClearingAClearedLevelChangesAndWritesNothing) {
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, Fields({2, 1, 0, 1}));
    StageManager* m = StageManager::Instance();
    // Replaces the stored text after the load, so that a write of any kind by the clear would
    // show.
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, "left alone");
    Clear(m, 0, Constant::LEVEL_NORMAL);
    EXPECT_EQ(Stored(), "left alone");
    EXPECT_EQ(TableOf(*m), Fields({2, 1, 0, 1}));
    EXPECT_TRUE(m->UnlockCheckList.empty());
}

TEST_F(StageManagerTest, ClearingAClearedLevelStillRewindsPendingOpenings) {
    StageManager* m = StageManager::Instance();
    Clear(m, 0, Constant::LEVEL_NORMAL);
    // An index equal to the list's size means that nothing is left to show. The repeated clear
    // sets it back to 0 without adding the two entries a second time.
    m->UnlockCheckIndex = 2;
    EXPECT_FALSE(m->CheckUnlockMode());
    Clear(m, 0, Constant::LEVEL_NORMAL);
    EXPECT_EQ(m->UnlockCheckIndex, 0);
    EXPECT_EQ(m->UnlockCheckList, (Entries{{0, 1}, {1, 0}}));
}

TEST_F(StageManagerTest, AClearNeverTakesALevelBack) {
    // Expert cleared while Normal was still open (a level started through the unlock mode).
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, Fields({1, 2, 1, 0, 0, 0, 0, 0, 0, 1}));
    StageManager* m = StageManager::Instance();
    Clear(m, 0, Constant::LEVEL_NORMAL);
    EXPECT_EQ(m->GetStageClearValue(0, Constant::LEVEL_EXPERT), Constant::STAGE_STATE_CLEAR);
    // Expert is the next level after Normal but is already cleared, so it is neither set back to
    // open nor announced; stage 1 was still closed and opens.
    EXPECT_EQ(m->UnlockCheckList, (Entries{{1, 0}}));
}

TEST_F(StageManagerTest, DamagedStoredTableKeepsWhatCanStillBeRead) {
    struct DamageCase {
        std::string stored;
        std::string table;
    };
    const std::string valid = Fields({2, 1, 0, 1});
    // Fields that are not a state from 0 to 2, or are absent, count as closed. Then the first
    // level is opened if it is closed, and each clear that was read opens its followers. In
    // "7,1,-1,1" the 7 thus ends as 1 and the -1 as 0, while in "2,2,0,1" the Expert clear opens
    // index 2 and index 9. Fields past the 21st are ignored.
    const DamageCase cases[] = {
        {"", Fields({1})},
        {"garbage", Fields({1})},
        {"2,1,0,1", Fields({2, 1, 0, 1})},
        // The one clear left reopens what it had opened.
        {"2", Fields({2, 1, 0, 1})},
        {"2,1,0,x,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", Fields({2, 1, 0, 1})},
        {"2,2,0,1", Fields({2, 2, 1, 1, 0, 0, 0, 0, 0, 1})},
        {"7,1,-1,1", Fields({1, 1, 0, 1})},
        {"2,1,0, 1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", Fields({2, 1, 0, 1})},
        {"1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,", Fields({1, 1})},
        {Fields({}), Fields({1})},
        {valid + ",2,2", valid},
    };
    for (const DamageCase& c : cases) {
        engine::World::Reset();
        PlayerPrefs::OpenMemory("t");
        PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, c.stored);
        const StageManager* m = StageManager::Instance();
        EXPECT_EQ(TableOf(*m), c.table) << '"' << c.stored << '"';
        // Loading writes nothing: the next clear stores the whole table.
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(StageManagerTest, TableWithAMismatchedDigestReadsAsANewTableWithoutOverwriting) {
    const std::string forged = Fields({2, 2, 2, 2, 2, 2});
    // Writing through Plain() goes around PlayerPrefs::SetString, so no digest matches this text.
    // It is read back the same way, to see the raw text itself.
    PlayerPrefs::Plain().SetText(Constant::STAGE_CLEAR_DATA, forged);
    StageManager* m = StageManager::Instance();
    EXPECT_EQ(TableOf(*m), Fields({1}));
    EXPECT_EQ(PlayerPrefs::Plain().GetText(Constant::STAGE_CLEAR_DATA), forged);
}

TEST_F(StageManagerTest, AClearAfterDamageStoresTheWholeTable) {
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, "2");
    StageManager* m = StageManager::Instance();
    Clear(m, 0, Constant::LEVEL_EXPERT);
    EXPECT_EQ(Stored(), Fields({2, 2, 1, 1, 0, 0, 0, 0, 0, 1}));
}

TEST_F(StageManagerTest, SetStageClearMarksOnlyThatLevel) {
    StageManager* m = StageManager::Instance();
    m->SetStageClear(3, 2);
    EXPECT_EQ(m->GetStageClearValue(3, 2), Constant::STAGE_STATE_CLEAR);
    // SetStageClear changes the state in memory but neither stores the table nor opens anything,
    // unlike UpdateCurStageState.
    EXPECT_EQ(Stored(), Fields({1}));
    EXPECT_TRUE(m->UnlockCheckList.empty());
}

TEST_F(StageManagerTest, StatesOfTheSelectedStageAndOfNoStage) {
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, Fields({2, 1, 0, 1}));
    StageManager* m = StageManager::Instance();
    m->iSelectStage = 1;
    EXPECT_EQ(m->GetCurStageClearValue(0), Constant::STAGE_STATE_OPEN);
    EXPECT_EQ(m->GetCurStageClearValue(1), Constant::STAGE_STATE_CLOSE);
    m->iSelectStage = 0;
    EXPECT_EQ(m->GetCurStageClearValue(0), Constant::STAGE_STATE_CLEAR);
    // Indices outside the seven stages and three levels read as closed instead of failing.
    EXPECT_EQ(m->GetStageClearValue(7, 0), Constant::STAGE_STATE_CLOSE);
    EXPECT_EQ(m->GetStageClearValue(-1, 0), Constant::STAGE_STATE_CLOSE);
    EXPECT_EQ(m->GetStageClearValue(0, 3), Constant::STAGE_STATE_CLOSE);
}

TEST_F(StageManagerTest, GoalOfEveryLevel) {
    // Each goal is 64 << (stage + 2 * level): stage 1 Expert is 64 << 3 = 512. A doubled goal is
    // therefore the Normal goal one, three or five stages ahead, for levels 0, 1 and 2.
    const int goals[7][3] = {{64, 256, 1024},     {128, 512, 2048},    {256, 1024, 4096},
                             {512, 2048, 8192},   {1024, 4096, 16384}, {2048, 8192, 32768},
                             {4096, 16384, 65536}};
    const GetValue* v = GetValue::Instance();
    for (int s = 0; s < 7; ++s)
        for (int l = 0; l < 3; ++l) EXPECT_EQ(v->GetGoalValue(s, l), goals[s][l]) << s << "," << l;
    EXPECT_EQ(v->GetGoalValue(7, 0), 0);
    EXPECT_EQ(v->GetGoalValue(0, 3), 0);
    EXPECT_EQ(v->GetGoalValue(-1, 0), 0);
}

TEST_F(StageManagerTest, NameKeysAndIconNames) {
    const GetValue* v = GetValue::Instance();
    // Keys count stages from 1, and so do the mode and icon names, while the arguments count from
    // 0.
    EXPECT_EQ(v->GetTargetNameKey(0, 0), "1_64");
    EXPECT_EQ(v->GetTargetNameKey(6, 2), "7_65536");
    EXPECT_EQ(v->GetTargetNameKey(2, 1), "3_1024");
    const std::pair<int, std::string> modes[] = {
        {-1, ""}, {0, "Mode1"}, {3, "Mode4"}, {6, "Mode7"}, {7, ""}};
    for (const auto& [index, key] : modes) EXPECT_EQ(v->GetModNameKeyByStageIndex(index), key);
    EXPECT_EQ(v->GetMissionIconName(2, 1024), "BIcon_3_1024");

    StageManager* m = StageManager::Instance();
    m->iSelectStage = 0;
    m->iClearGoal = 64;
    // The boost icon carries half the current goal, 64 / 2 = 32, and the mission icon the goal
    // itself.
    EXPECT_EQ(v->GetCurrentStageBoostIconName(), "BIcon_1_32");
    EXPECT_EQ(v->GetCurrentStageMissionIconName(), "BIcon_1_64");
    m->iSelectStage = 4;
    m->iClearGoal = 4096;
    // With one argument the stage comes from the caller but the goal still from iClearGoal, so
    // stage index 2 is paired with 4096 although stage 4 is selected.
    EXPECT_EQ(v->GetMissionIconName(2), "BIcon_3_4096");
    EXPECT_EQ(v->GetCurrentStageMissionIconName(), "BIcon_5_4096");
    EXPECT_EQ(v->GetCurrentStageBoostIconName(), "BIcon_5_2048");
}

}  // namespace
