// Cost of the lobby: one frame of its logic while the player looks at it (goal: median under
// 200 µs), and the work from the title button to the lobby taking input, with the fixed
// delays and fades counted as the frames they take but not as waiting (goal: under 100 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "../unit/ScratchDir.h"
#include "app/GameBoot.h"
#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/headless/Driver.h"
#include "engine/sdk/LocalAds.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A fresh install at the title, without the interstitial that a lobby load may show (an ad
// covering the lobby is the ad's time, not the lobby's).
class Install {
public:
    Install() {
        BootOptions options;
        options.dataDir = dir_.Path().string();
        options.seed = 1;
        options.clock = "2026-01-05T09:00:00";
        options.clockFollowsGameTime = true;
        BootGame(options);
        engine::LocalAds::SetFill(false);
        engine::World::Frame(kFrame);
    }
    ~Install() {
        ShutdownGame();
        engine::LocalAds::SetFill(true);
    }

    engine::Driver driver;

private:
    ScratchDir dir_;
};

MainScene* LobbyTakingInput() {
    MainScene* lobby = engine::GameObject::FindObjectOfType<MainScene>();
    return lobby && lobby->ContinueCheck && lobby->CheckPossibleInput() ? lobby : nullptr;
}

void BM_LobbyFrame(benchmark::State& state) {
    Install install;
    install.driver.Run("tap Canvas/NextSceneBtn");
    for (int i = 0; i < 600 && !LobbyTakingInput(); ++i) engine::World::Frame(kFrame);
    if (!LobbyTakingInput()) return state.SkipWithError("the lobby never took input");
    for (auto _ : state) engine::World::Frame(kFrame);
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);

// Each iteration is one trip on a fresh install; only the frames of the trip are timed.
void BM_TitleButtonToLobbyInput(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Install install;
            state.ResumeTiming();
            install.driver.Run("tap Canvas/NextSceneBtn");
            frames = 2;
            for (; frames < 900 && !LobbyTakingInput(); ++frames) engine::World::Frame(kFrame);
            state.PauseTiming();
            if (!LobbyTakingInput()) state.SkipWithError("the lobby never took input");
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TitleButtonToLobbyInput)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
