// Cost of what every merge calls beyond the board: the mission check with its notice to the
// lobby's and board's markers, the gallery flag of a building already collected, the
// achievement and the leaderboard post, when none of them has anything new to write (goal:
// median under 20 µs for them together).
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/GalleryMnager.h"
#include "progression/MissionManager.h"
#include "saves/SocialManager.h"

namespace {

using engine::PlayerPrefs;

// A player with missions open and done: mission 1 done in stage 0 (its reward waiting), the
// others open elsewhere, and a gallery that already holds the buildings merged.
class Player : public BenchGame {
public:
    Player() {
        Frame();
        PlayerPrefs::SetString("STAGE_CLEAR_DATA", "2,2,2,2,2,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
        PlayerPrefs::SetString("missionUnlock", "true");
        for (int n = 1; n <= MissionManager::kMissionCount; ++n) {
            PlayerPrefs::SetInt(MissionManager::StageKey(n), n - 1);
            PlayerPrefs::SetString(MissionManager::SuccessKey(n), n == 1 ? "true" : "false");
            PlayerPrefs::SetString(MissionManager::TimeKey(n), "00:00:00");
        }
        missions = MissionManager::Instance();
        gallery = GalleryMnager::Instance();
        social = SocialManager::Instance();
        // Subscribers as the lobby and the board keep them.
        for (int i = 0; i < 2; ++i)
            missions->SubscribeMission(nullptr, "ActiveMission",
                                       [this](bool waiting) { benchmark::DoNotOptimize(waiting); });
        for (int value = 2; value <= 256; value *= 2)
            gallery->SaveGalleryData(true, 0, value, true);
        PlayerPrefs::Flush();
    }

    MissionManager* missions = nullptr;
    GalleryMnager* gallery = nullptr;
    SocialManager* social = nullptr;
};

void BM_MergeTimeCalls(benchmark::State& state) {
    Player player;
    // A 256 in mission 1's own stage (done already) and a 128 that no mission asks for.
    const int values[] = {256, 128};
    int i = 0;
    for (auto _ : state) {
        const int value = values[i++ & 1];
        PlayerPrefs::BeginTurn();
        player.missions->MissionCheck(0, value);
        player.missions->UnlockMissionCheck(0, value);
        player.gallery->SaveGalleryData(true, 0, value, true);
        player.social->UnlockAchievement(value);
        player.social->ReportRanking(0, 1000);
        PlayerPrefs::EndTurn();
    }
}
BENCHMARK(BM_MergeTimeCalls)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
