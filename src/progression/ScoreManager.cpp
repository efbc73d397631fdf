#include "progression/ScoreManager.h"

#include <algorithm>
#include <charconv>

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

// Scores only grow from 0, and a merge's points are added saturating at the top of the int
// range, so no stored score below 0 came from the game: it reads as 0. Above 0 every int is a
// score the arithmetic can carry.
int StoredScore(const char* key) { return std::max(engine::PlayerPrefs::GetInt(key, 0), 0); }

}  // namespace

void ScoreManager::SetStage(int stage) {
    // Set before the load, which reads mStage to choose its key.
    mStage = stage;
    mBest = LoadBestScore();
}

int ScoreManager::LoadBestScore() const {
    return IsStage(mStage) ? StoredScore(BestScoreKey(mStage)) : 0;
}

int ScoreManager::GetBestScore() const { return mBest; }

int ScoreManager::GetScore() const { return mScore; }

void ScoreManager::LoadScore() { mScore = StoredScore(Constant::CURRENT_SCORE); }

void ScoreManager::clearScore() {
    mScore = 0;
    engine::PlayerPrefs::SetInt(Constant::CURRENT_SCORE, 0);
}

void ScoreManager::setScore(int score) {
    mScore = score;
    engine::PlayerPrefs::SetInt(Constant::CURRENT_SCORE, score);
    // Against the stored best, not mBest: equal scores leave it untouched.
    if (IsStage(mStage) && StoredScore(BestScoreKey(mStage)) < mScore) {
        engine::PlayerPrefs::SetInt(BestScoreKey(mStage), mScore);
        mBest = score;
    }
}

std::string ScoreManager::ScoreText(int value) {
    char digits[16];
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude);
    if (error != std::errc()) return {};
    const size_t length = static_cast<size_t>(end - digits);
    std::string text(value < 0 ? "-" : "");
    if (length < 7) text.append(7 - length, '0');
    text.append(digits, length);
    return text;
}
