#include "saves/SocialManager.h"

#include <cstdio>
#include <functional>

#include "app/Constant.h"
#include "app/GameBoot.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/sdk/LocalGameServices.h"
#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

TILERISE_COMPONENT(SocialManager);

namespace {
// One leaderboard per stage, by stage index.
constexpr const char* kLeaderboards[] = {
    "leaderboard_queen",    "leaderboard_high_priest", "leaderboard_king",     "leaderboard_mayor",
    "leaderboard_landlord", "leaderboard_chaebol",     "leaderboard_president"};
}  // namespace

void SocialManager::ReportRanking(int stage, int score) {
    if (stage < 0 || stage >= Constant::STAGE_COUNT) return;
    if (leaderboardIds_.empty())
        for (const char* name : kLeaderboards) {
            // The platform's identifier comes from the settings; without one, the name stands in.
            const std::string id = GameSettings().GetString(name);
            leaderboardIds_.push_back(id.empty() ? name : id);
        }
    std::function<void(bool)> logged;
    if (stage == 0)
        logged = [](bool taken) {
            engine::LogInfo("ReportRanking = {}", taken ? "true" : "false");
        };
    engine::LocalGameServices::ReportScore(leaderboardIds_[static_cast<size_t>(stage)], score,
                                           logged);
}

void SocialManager::UnlockAchievement(int score) {
    for (int threshold = 64; threshold <= 65536 && score >= threshold; threshold *= 2) {
        const std::string name = "achievement_" + std::to_string(threshold);
        // The platform's identifier comes from the settings; without one, the name stands in.
        const std::string id = GameSettings().GetString(name);
        engine::LocalGameServices::ReportProgress(id.empty() ? name : id, 100.0);
    }
}

// The cloud-save hook: no cloud write starts from it.
void SocialManager::SaveDate() {}

void SocialManager::SaveLocalData() {
    GameData& d = gameData;
    d.boost_1 = PlayerPrefs::GetInt("Boost_1");
    d.boost_2 = PlayerPrefs::GetInt("Boost_2");
    d.boost_3 = PlayerPrefs::GetInt("Boost_3");
    d.boost_4 = PlayerPrefs::GetInt("Boost_4");
    // Best scores missing from the store read as the stage index, not 0.
    d.bestScore1 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE1, 0);
    d.bestScore2 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE2, 1);
    d.bestScore3 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE3, 2);
    d.bestScore4 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE4, 3);
    d.bestScore5 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE5, 4);
    d.bestScore6 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE6, 5);
    d.bestScore7 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE7, 6);
    d.galleryUnlockData = PlayerPrefs::GetString(Constant::GALLERY_UNLOCK_DATA);
    d.galleryRewardData = PlayerPrefs::GetString(Constant::GALLERY_REWARD_DATA);
    d.stageClearData = PlayerPrefs::GetString(Constant::STAGE_CLEAR_DATA);
    d.attendTime = PlayerPrefs::GetString(Constant::ATTEND_TIME);
    d.mission1stage = PlayerPrefs::GetInt("mission1stage");
    d.mission2stage = PlayerPrefs::GetInt("mission2stage");
    d.mission3stage = PlayerPrefs::GetInt("mission3stage");
    d.mission1Success = PlayerPrefs::GetString("mission1Success");
    d.mission2Success = PlayerPrefs::GetString("mission2Success");
    d.mission3Success = PlayerPrefs::GetString("mission3Success");
    d.misstion1Time = PlayerPrefs::GetString("misstion1Time");
    d.misstion2Time = PlayerPrefs::GetString("misstion2Time");
    d.misstion3Time = PlayerPrefs::GetString("misstion3Time");
    d.missionUnlock = PlayerPrefs::GetString("missionUnlock");
}

void SocialManager::LoadLocalData() {
    const GameData& d = gameData;
    PlayerPrefs::SetInt("Boost_1", d.boost_1);
    PlayerPrefs::SetInt("Boost_2", d.boost_2);
    PlayerPrefs::SetInt("Boost_3", d.boost_3);
    PlayerPrefs::SetInt("Boost_4", d.boost_4);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE1, d.bestScore1);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE2, d.bestScore2);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE3, d.bestScore3);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE4, d.bestScore4);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE5, d.bestScore5);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE6, d.bestScore6);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE7, d.bestScore7);
    PlayerPrefs::SetString(Constant::GALLERY_UNLOCK_DATA, d.galleryUnlockData);
    PlayerPrefs::SetString(Constant::GALLERY_REWARD_DATA, d.galleryRewardData);
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, d.stageClearData);
    PlayerPrefs::SetString(Constant::ATTEND_TIME, d.attendTime);
    PlayerPrefs::SetInt("mission1stage", d.mission1stage);
    PlayerPrefs::SetInt("mission2stage", d.mission2stage);
    PlayerPrefs::SetInt("mission3stage", d.mission3stage);
    PlayerPrefs::SetString("mission1Success", d.mission1Success);
    PlayerPrefs::SetString("mission2Success", d.mission2Success);
    PlayerPrefs::SetString("mission3Success", d.mission3Success);
    PlayerPrefs::SetString("misstion1Time", d.misstion1Time);
    PlayerPrefs::SetString("misstion2Time", d.misstion2Time);
    PlayerPrefs::SetString("misstion3Time", d.misstion3Time);
    PlayerPrefs::SetString("missionUnlock", d.missionUnlock);
}

std::string SocialManager::GameDataToString() const { return gameData.ToJson(); }
