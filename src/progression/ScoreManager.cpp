/*
 * Keeps one running score, stored under a single key for all stages, and a best score under a key
 * for each stage. SetStage has to come before setScore, because mStage decides which best score is
 * compared and replaced. LoadScore brings back a stored game, while clearScore resets the running
 * score and leaves the best alone.
 */
#include "progression/ScoreManager.h"

#include "app/Constant.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/storage/PlayerPrefs.h"

TILERISE_COMPONENT(ScoreManager);

namespace {

bool IsStage(int stage) { return stage >= 0 && stage < Constant::STAGE_COUNT; }

// The best-score key of a stage index.
const char* BestScoreKey(int stage) {
    // Must stay in stage order. The index is not checked here, so callers test IsStage first.
    static constexpr const char* keys[] = {Constant::BEST_SCORE_STAGE1, Constant::BEST_SCORE_STAGE2,
                                           Constant::BEST_SCORE_STAGE3, Constant::BEST_SCORE_STAGE4,
                                           Constant::BEST_SCORE_STAGE5, Constant::BEST_SCORE_STAGE6,
                                           Constant::BEST_SCORE_STAGE7};
    return keys[stage];
}

}  // namespace

void ScoreManager::SetStage(int stage) {
    // Set before the load, which reads mStage to choose its key.
    mStage = stage;
    mBest = LoadBestScore();
}

int ScoreManager::LoadBestScore() const {
    return IsStage(mStage) ? engine::PlayerPrefs::GetInt(BestScoreKey(mStage), 0) : 0;
}

int ScoreManager::GetBestScore() const { return mBest; }

int ScoreManager::GetScore() const { return mScore; }

void ScoreManager::LoadScore() { mScore = engine::PlayerPrefs::GetInt(Constant::CURRENT_SCORE, 0); }

void ScoreManager::clearScore() {
    mScore = 0;
    engine::PlayerPrefs::SetInt(Constant::CURRENT_SCORE, 0);
}

// With a stored best of 500, a score of 480 changes only the running score, while 520 replaces
// both. An invalid stage still stores the running score.
void ScoreManager::setScore(int score) {
    mScore = score;
    engine::PlayerPrefs::SetInt(Constant::CURRENT_SCORE, score);
    // Against the stored best, not mBest: equal scores leave it untouched.
    if (IsStage(mStage) && engine::PlayerPrefs::GetInt(BestScoreKey(mStage), 0) < mScore) {
        engine::PlayerPrefs::SetInt(BestScoreKey(mStage), mScore);
        mBest = score;
    }
}
