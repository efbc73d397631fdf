// The booster stock and the score records: first start, stored counts, which changes reach
// the cloud-save hook, the selected booster, and when a best score is beaten.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "StoreTest.h"
#include "app/Constant.h"
#include "app/GameBoot.h"
#include "board/BoardRules.h"
#include "board/MoveListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sdk/LocalGameServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/BoosterManager.h"
#include "progression/ScoreManager.h"
#include "saves/SocialManager.h"

using engine::PlayerPrefs;
using Boost = BoosterManager::eBoostType;

namespace {

// Tests that start from stored values write them to PlayerPrefs before the first Instance() call,
// because the managers read the store as they come up. Without a stored value a test sees
// first-start behaviour.
class BoosterScoreTest : public enginetest::StoreTest {
protected:
    // The hook goes through the game-services manager, so its first call brings it up.
    static bool HookCalled() {
        // Searches the world instead of asking for Instance(), which would bring the manager up
        // itself and make the answer true every time. Once the manager exists the answer stays
        // true, so a test that asks repeatedly has to reset the world in between.
        return engine::GameObject::FindObjectOfType<SocialManager>() != nullptr;
    }

    // Slot i holds the count stored under Boost_(i+1), the same order as arrBoostAmount, so the
    // two arrays can be compared directly.
    static std::array<int, 4> StoredBoosts() {
        return {PlayerPrefs::GetInt("Boost_1"), PlayerPrefs::GetInt("Boost_2"),
                PlayerPrefs::GetInt("Boost_3"), PlayerPrefs::GetInt("Boost_4")};
    }
};

TEST_F(BoosterScoreTest, FirstStartGivesFiveOfEachAndStoresThem) {
    const BoosterManager* b = BoosterManager::Instance();
    EXPECT_EQ(b->arrBoostAmount, (std::array<int, 4>{5, 5, 5, 5}));
    // The presence of the keys is checked apart from their values: the defaults have to be written
    // to the store, not just held in memory.
    for (const char* key : {"Boost_1", "Boost_2", "Boost_3", "Boost_4"})
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
    EXPECT_EQ(StoredBoosts(), (std::array<int, 4>{5, 5, 5, 5}));
    // End doubles as the value for no selection, as well as marking the end of the kinds.
    EXPECT_EQ(b->currentBoostType, BoosterManager::End);
    EXPECT_FALSE(b->isBoostStart);
}

TEST_F(BoosterScoreTest, StoredCountsAreReadAndMissingOnesGetTheDefault) {
    PlayerPrefs::SetInt("Boost_2", 9);
    // A stored 0 is a real count, not a missing one, so it must stay 0 and not turn into the
    // default 5.
    PlayerPrefs::SetInt("Boost_4", 0);
    const BoosterManager* b = BoosterManager::Instance();
    EXPECT_EQ(b->arrBoostAmount, (std::array<int, 4>{5, 9, 5, 0}));
    EXPECT_EQ(StoredBoosts(), (std::array<int, 4>{5, 9, 5, 0}));
}

TEST_F(BoosterScoreTest, AddingChangesTheStockAndOnlyDecreasesCallTheHook) {
    struct AddCase {
        Boost kind;
        int count;
        std::array<int, 4> counts;
        bool hook;
    };
    // Each row starts from five of each: Boost_3 with +2 gives 7 in slot 2, and Boost_2 with -7
    // gives -2, as the stock has no floor at zero. The hook follows the count alone: 0 and
    // negative counts call it, even for End, which changes no slot, while a positive count never
    // does here.
    const AddCase cases[] = {
        {BoosterManager::Boost_3, 2, {5, 5, 7, 5}, false},
        {BoosterManager::Boost_1, -1, {4, 5, 5, 5}, true},
        {BoosterManager::Boost_4, 0, {5, 5, 5, 5}, true},
        {BoosterManager::Boost_2, -7, {5, -2, 5, 5}, true},
        {BoosterManager::End, 3, {5, 5, 5, 5}, false},
        {BoosterManager::End, -1, {5, 5, 5, 5}, true},
        {static_cast<Boost>(9), 3, {5, 5, 5, 5}, false},
    };
    for (const AddCase& c : cases) {
        // A new world and an empty store per row give the default stock again and remove the
        // SocialManager an earlier row brought up. Both must come before Instance(), or the
        // manager would start on the previous row's counts.
        engine::World::Reset();
        PlayerPrefs::OpenMemory("t");
        BoosterManager* b = BoosterManager::Instance();
        b->AddBoostCount(c.kind, c.count);
        EXPECT_EQ(b->arrBoostAmount, c.counts) << c.kind << " " << c.count;
        EXPECT_EQ(StoredBoosts(), c.counts) << c.kind << " " << c.count;
        EXPECT_EQ(HookCalled(), c.hook) << c.kind << " " << c.count;
    }
}

TEST_F(BoosterScoreTest, CountsHoldAtTheEndsOfTheIntegerRange) {
    BoosterManager* b = BoosterManager::Instance();
    // The stock is already 5, so a plain sum would pass the int range. The result is held at the
    // maximum, in memory and in the store alike.
    b->AddBoostCount(BoosterManager::Boost_1, std::numeric_limits<int>::max());
    EXPECT_EQ(b->GetBoostCount(BoosterManager::Boost_1), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("Boost_1"), std::numeric_limits<int>::max());
}

TEST_F(BoosterScoreTest, CountOfNoKindIsZero) {
    BoosterManager* b = BoosterManager::Instance();
    b->AddBoostCount(BoosterManager::Boost_2, 4);
    EXPECT_EQ(b->GetBoostCount(BoosterManager::Boost_2), 9);
    EXPECT_EQ(b->GetBoostCount(BoosterManager::End), 0);
    EXPECT_EQ(b->GetBoostCount(static_cast<Boost>(-1)), 0);
    // The valid indexes are 0 to 3, and the rows for -1 and 4 sit just outside them. Those answer
    // 0, so a bad index yields an empty stock instead of a read beyond the table.
    const std::pair<int, int> defaults[] = {{-1, 0}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 0}};
    for (const auto& [index, amount] : defaults)
        EXPECT_EQ(b->Get_BoostDefaultAmount(index), amount);
}

TEST_F(BoosterScoreTest, SelectionIsActiveUntilEnded) {
    BoosterManager* b = BoosterManager::Instance();
    EXPECT_FALSE(b->CheckBoostActivate());
    // Selecting a booster is nothing more than writing this field. CheckBoostActivate follows it
    // without any further call.
    b->currentBoostType = BoosterManager::Boost_4;
    EXPECT_TRUE(b->CheckBoostActivate());
    b->SetBoostEnd();
    EXPECT_FALSE(b->CheckBoostActivate());
    EXPECT_EQ(b->currentBoostType, BoosterManager::End);
    EXPECT_TRUE(b->bBoostEnd);
}

TEST_F(BoosterScoreTest, BestScoreOfEachStageHasItsOwnKey) {
    // The keys are spelled out here instead of taken from Constant, so a changed constant fails
    // the test. Under a new spelling, scores already stored would no longer be found.
    const char* keys[] = {"BEST_SCORE_STAGE1", "BEST_SCORE_STAGE2", "BEST_SCORE_STAGE3",
                          "BEST_SCORE_STAGE4", "BEST_SCORE_STAGE5", "BEST_SCORE_STAGE6",
                          "BEST_SCORE_STAGE7"};
    // The bests run from 100 to 700, all different, so two stages sharing or swapping a key would
    // show.
    for (int stage = 0; stage < 7; ++stage) PlayerPrefs::SetInt(keys[stage], 100 * (stage + 1));
    ScoreManager* s = ScoreManager::Instance();
    for (int stage = 0; stage < 7; ++stage) {
        // SetStage also loads the best of that stage, which is why GetBestScore is right straight
        // afterwards with no separate load.
        s->SetStage(stage);
        EXPECT_EQ(s->GetBestScore(), 100 * (stage + 1)) << stage;
        // 1000 and up beats each stored best, the highest being 700, so each call has to write the
        // key of the selected stage.
        s->setScore(1000 + stage);
        EXPECT_EQ(PlayerPrefs::GetInt(keys[stage]), 1000 + stage) << stage;
    }
}

TEST_F(BoosterScoreTest, SetScoreBeatsTheStoredBestNotTheShownOne) {
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE3, 100);
    ScoreManager* s = ScoreManager::Instance();
    // Stages count from 0 while the keys count from 1, so stage 2 uses BEST_SCORE_STAGE3.
    s->SetStage(2);
    ASSERT_EQ(s->mBest, 100);
    // Someone else lowered the stored best meanwhile.
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE3, 50);
    // 50 equals the stored best and does not beat it, so neither best changes and mBest still
    // shows the 100 it loaded earlier.
    s->setScore(50);
    EXPECT_EQ(s->GetScore(), 50);
    EXPECT_EQ(s->mBest, 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE3), 50);
    // 60 is below the shown 100 but above the stored 50. The stored value decides, so both bests
    // become 60 and mBest goes down.
    s->setScore(60);
    EXPECT_EQ(s->mBest, 60);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE3), 60);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::CURRENT_SCORE), 60);
}

TEST_F(BoosterScoreTest, EqualScoreLeavesTheBestScoreKeyAlone) {
    ScoreManager* s = ScoreManager::Instance();
    s->SetStage(0);
    // With no key the best counts as 0, and 0 does not exceed 0, so no entry is created.
    s->setScore(0);
    EXPECT_FALSE(PlayerPrefs::HasKey(Constant::BEST_SCORE_STAGE1));
    s->setScore(8);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE1), 8);
    // The best keeps 8, while the running score follows each call, even downwards.
    s->setScore(4);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE1), 8);
    EXPECT_EQ(s->GetBestScore(), 8);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::CURRENT_SCORE), 4);
}

TEST_F(BoosterScoreTest, ScoresOutsideTheStagesWriteOnlyTheRunningScore) {
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE1, 500);
    ScoreManager* s = ScoreManager::Instance();
    // 7 and -1 are the nearest values on either side of the valid stages 0 to 6. They have no key,
    // so their best stays 0 even after a score of 900.
    for (int stage : {7, -1}) {
        s->SetStage(stage);
        EXPECT_EQ(s->mBest, 0) << stage;
        EXPECT_EQ(s->LoadBestScore(), 0) << stage;
        s->setScore(900);
        EXPECT_EQ(s->mBest, 0) << stage;
        EXPECT_EQ(PlayerPrefs::GetInt(Constant::CURRENT_SCORE), 900);
    }
    // The 500 would have been overwritten by 900 if a bad stage fell back to the first one. The
    // loop below checks that no other stage's key was created either.
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE1), 500);
    for (const char* key :
         {Constant::BEST_SCORE_STAGE2, Constant::BEST_SCORE_STAGE3, Constant::BEST_SCORE_STAGE4,
          Constant::BEST_SCORE_STAGE5, Constant::BEST_SCORE_STAGE6, Constant::BEST_SCORE_STAGE7})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(BoosterScoreTest, RunningScoreIsStoredClearedAndLoaded) {
    ScoreManager* s = ScoreManager::Instance();
    EXPECT_FALSE(PlayerPrefs::HasKey(Constant::CURRENT_SCORE));
    s->LoadScore();
    EXPECT_EQ(s->GetScore(), 0);
    s->SetStage(1);
    s->setScore(320);
    // Clearing only the field in memory makes sure that the 320 read next comes from the store.
    s->mScore = 0;
    s->LoadScore();
    EXPECT_EQ(s->GetScore(), 320);
    s->clearScore();
    EXPECT_EQ(s->GetScore(), 0);
    // The default of -1 tells a stored 0 from a missing key: clearScore writes 0 and does not
    // delete the entry.
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::CURRENT_SCORE, -1), 0);
    EXPECT_EQ(s->GetBestScore(), 320);
}

TEST_F(BoosterScoreTest, ScoresGoToTheLeaderboardOfTheirStage) {
    SocialManager* social = SocialManager::Instance();
    const std::pair<int, const char*> boards[] = {
        {0, "leaderboard_queen"},    {1, "leaderboard_high_priest"}, {2, "leaderboard_king"},
        {3, "leaderboard_mayor"},    {4, "leaderboard_landlord"},    {5, "leaderboard_chaebol"},
        {6, "leaderboard_president"}};
    // The scores are 4, 14 and so on up to 64, a different one per stage, so a score posted to the
    // wrong board is noticed.
    for (const auto& [stage, board] : boards) social->ReportRanking(stage, 10 * stage + 4);
    // Stages 7 and -1 have no board and must post nothing, which the size of exactly 7 below
    // confirms.
    social->ReportRanking(7, 100);
    social->ReportRanking(-1, 100);
    social->ReportRanking(0, 2);  // a lower score later keeps the best
    // Posted under the platform's identifiers that the settings give each leaderboard.
    const auto& posted = engine::LocalGameServices::Leaderboards();
    ASSERT_EQ(posted.size(), 7u);
    for (const auto& [stage, board] : boards) {
        // The names in the table are settings keys. The posted map is keyed by the identifier each
        // one resolves to, so it has to be looked up first.
        const std::string id = GameSettings().GetString(board);
        ASSERT_FALSE(id.empty()) << board;
        ASSERT_EQ(posted.count(id), 1u) << board;
        EXPECT_EQ(posted.at(id).best, 10 * stage + 4);
    }
    const auto& queen = posted.at(GameSettings().GetString("leaderboard_queen"));
    // Both reports for stage 0 are counted and the last one is remembered as 2, although the best
    // remains 4.
    EXPECT_EQ(queen.reports, 2);
    EXPECT_EQ(queen.lastScore, 2);
}

}  // namespace

namespace {

// Keeps the scores passed to OnReportRanking in the order they arrive and ignores the other
// events.
class RecordingListener : public MoveListener {
public:
    void OnMissionCheck(int) override {}
    void OnUnlockMissionCheck(int) override {}
    void OnReportRanking(int score) override { reported.push_back(score); }
    void OnScore(int) override {}
    void OnNewHighest(int) override {}
    void OnTileSlide(int, int, int, int) override {}
    void OnMergeCountUp() override {}
    void OnLevelupEffect() override {}
    std::vector<int> reported;
};

// A stored score is trusted once its digest checks out, however close to the limit: the
// merges after it hold at the top of the int range (the sanitizer build finds a wrap).
TEST_F(BoosterScoreTest, AScoreNearTheLimitHoldsThereThroughMerges) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int stored;
        int expected;
    };
    // The move makes two merges of 4 and 4, worth 8 each. From kMax - 16 the sum lands exactly on
    // kMax, from kMax - 15 it would be one too many and is held, and 1000 simply becomes 1016.
    const Case cases[] = {
        {kMax - 2, kMax}, {kMax, kMax}, {kMax - 15, kMax}, {kMax - 16, kMax}, {1000, 1016}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt(Constant::CURRENT_SCORE, c.stored);
        ScoreManager* scores = ScoreManager::Instance();
        scores->SetStage(0);
        scores->LoadScore();
        ASSERT_EQ(scores->GetScore(), c.stored);

        BoardState board;
        board.score = scores->GetScore();
        // Two pairs whichever way the grid is laid out: 16 points.
        board.grid[0] = {4, 4, 0, 0};
        board.grid[1] = {4, 4, 0, 0};
        RecordingListener listener;
        ASSERT_TRUE(BoardRules::move(board, Movement::left, listener));
        EXPECT_EQ(board.score, c.expected);
        ASSERT_FALSE(listener.reported.empty());
        // A sum that wrapped would be reported as a negative number, so the last report must not
        // be below the score the move started from.
        EXPECT_GE(listener.reported.back(), c.stored);
        scores->setScore(board.score);
        EXPECT_EQ(PlayerPrefs::GetInt(Constant::CURRENT_SCORE), c.expected);
        // The rows share one store, so the best of kMax from the earlier rows is still there when
        // the last row sets 1016. Taking the larger value allows for that.
        EXPECT_EQ(scores->GetBestScore(), std::max(c.expected, scores->LoadBestScore()));
    }
}

// Scores only grow from 0: a stored negative one did not come from the game.
TEST_F(BoosterScoreTest, StoredScoresBelowZeroReadAsZero) {
    constexpr int kMin = std::numeric_limits<int>::min();
    for (const int stored : {-1, -5000, kMin}) {
        SCOPED_TRACE(stored);
        // Written anew on each pass, since the previous one left 4 under both keys. It must
        // precede SetStage and LoadScore, which read the best and the running score.
        PlayerPrefs::SetInt(Constant::CURRENT_SCORE, stored);
        PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE2, stored);
        ScoreManager* scores = ScoreManager::Instance();
        scores->SetStage(1);
        scores->LoadScore();
        EXPECT_EQ(scores->GetScore(), 0);
        EXPECT_EQ(scores->GetBestScore(), 0);
        // The next score beats a damaged best.
        scores->setScore(4);
        EXPECT_EQ(PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE2), 4);
    }
}

// A negative stock is used as it is: it can still be spent, and stays where it was read.
TEST_F(BoosterScoreTest, ANegativeStockIsReadAsItIs) {
    PlayerPrefs::SetInt("Boost_2", -3);
    BoosterManager* boosts = BoosterManager::Instance();
    EXPECT_EQ(boosts->GetBoostCount(Boost::Boost_2), -3);
    // Spending goes from -3 to -4: the count is neither raised to 0 on reading nor stopped there
    // on writing.
    boosts->AddBoostCount(Boost::Boost_2, -1);
    EXPECT_EQ(PlayerPrefs::GetInt("Boost_2"), -4);
}

}  // namespace
