// Cost of the gallery and of the game-services calls a merge makes: opening the gallery with
// every building of all seven stages collected and every reward waiting, from the button to
// the frame after it shows (goal: under 30 ms of work, no frame over 50 ms), and the calls a
// building and a merge make when nothing is new, a gallery flag already set, the achievements
// already unlocked, a score below the best (goal: median under 20 µs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "app/Constant.h"
#include "app/MainScene.h"
#include "app/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/LocalAds.h"
#include "engine/sdk/LocalGameServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/GalleryMnager.h"
#include "saves/SocialManager.h"

namespace {

// The boot's clock as the attendance's tick text: the day's truck has come.
constexpr const char* kAttendedToday = "639032004000000000";

std::string AllCollected() {
    std::string text = "true";
    for (int i = 1; i < 91; ++i) text += ",true";
    return text;
}

// A player in the lobby who has built everything and taken no reward.
class Collector : public BenchGame {
public:
    Collector() : BenchGame({.screenWidth = 1080, .screenHeight = 1920}) {
        Frame();
        engine::PlayerPrefs::SetString(Constant::GALLERY_UNLOCK_DATA, AllCollected());
        engine::PlayerPrefs::SetString(Constant::ATTEND_TIME, kAttendedToday);
        StartFromTitle(InLobby);
    }

    static bool InLobby() {
        MainScene* lobby = engine::GameObject::FindObjectOfType<MainScene>();
        return lobby && lobby->ContinueCheck && lobby->CheckPossibleInput() &&
               UIManager::Instance()->UIStack().empty() && !engine::LocalAds::Shown();
    }
};

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Each iteration is a fresh lobby; the gallery's first opening (its 91 entries made) and the
// three frames after it are timed, each frame on its own for the worst one.
void BM_GalleryFirstOpen(benchmark::State& state) {
    double worst = 0;
    bool opened = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<Collector>();
        if (!Collector::InLobby()) return state.SkipWithError("the lobby never took input");
        state.ResumeTiming();
        // The tap runs two frames, the press and the release that opens the gallery: counted
        // as one frame here, which can only overstate the worst frame.
        const auto start = std::chrono::steady_clock::now();
        player->Run("tap Canvas/SafeArea/Bottom/buttons/gallery/frame/Image");
        worst = std::max(worst, Ms(std::chrono::steady_clock::now() - start));
        for (int i = 0; i < 3; ++i) {
            const auto frameStart = std::chrono::steady_clock::now();
            BenchGame::Frame();
            worst = std::max(worst, Ms(std::chrono::steady_clock::now() - frameStart));
        }
        state.PauseTiming();
        opened = opened && UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Gallery);
        player.reset();
        state.ResumeTiming();
    }
    if (!opened) state.SkipWithError("the gallery did not open");
    state.counters["worstFrameMs"] = worst;
}
BENCHMARK(BM_GalleryFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening again: the entries exist, only their flags are refreshed.
void BM_GalleryReopen(benchmark::State& state) {
    Collector player;
    if (!Collector::InLobby()) return state.SkipWithError("the lobby never took input");
    UIManager* ui = UIManager::Instance();
    ui->OpenPopup(UIManager::Gallery, true);
    ui->ClosePopupUI();
    for (auto _ : state) {
        ui->OpenPopup(UIManager::Gallery, true);
        BenchGame::Frame();
        state.PauseTiming();
        ui->ClosePopupUI();
        BenchGame::Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GalleryReopen)->Unit(benchmark::kMillisecond);

// What a merge into a 512 in stage index 1 costs when nothing is new.
void BM_MergeServicesNothingNew(benchmark::State& state) {
    Collector player;
    GalleryMnager* gallery = GalleryMnager::Instance();
    SocialManager* social = SocialManager::Instance();
    social->ReportRanking(1, 1000000);
    social->UnlockAchievement(512);
    engine::LocalGameServices::Flush();
    int score = 0;
    for (auto _ : state) {
        gallery->SaveGalleryData(true, 1, 512, true);
        social->UnlockAchievement(512);
        social->ReportRanking(1, ++score % 1000);
    }
}
BENCHMARK(BM_MergeServicesNothingNew)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
