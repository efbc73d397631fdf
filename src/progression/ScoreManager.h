// The score of the game in progress and the best score of its stage. The running score is
// stored after every merge so that a resumed game shows it again; a best score only grows.
#pragma once

#include <string>

#include "app/ManagerTemplate.h"

class ScoreManager : public ManagerTemplate<ScoreManager> {
public:
    int mScore = 0;
    // Best score of mStage.
    int mBest = 0;
    // Stage index the scores belong to.
    int mStage = 0;

    void SetStage(int stage);
    // The stored best score of mStage; 0 when mStage is not a stage.
    int LoadBestScore() const;
    int GetBestScore() const;
    int GetScore() const;
    void LoadScore();
    void clearScore();
    // Records the running score; beats the stage's best score when higher than the stored one.
    void setScore(int score);

    // How every screen shows a score: at least seven digits, leading zeros (1234 → 0001234).
    static std::string ScoreText(int value);
};
