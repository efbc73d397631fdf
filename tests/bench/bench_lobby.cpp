// Cost of getting in and of the lobby: start-up to the title's first frame (the boot with its
// stores, tables, fonts and sounds, then one frame; goal: under 20 ms), one frame of the
// lobby's logic while the player looks at it (goal: median under 200 µs), and the work from
// the title button to the lobby taking input, with the fixed delays and fades counted as the
// frames they take but not as waiting, the interstitial closed at once (goal: under 100 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "../unit/ScratchDir.h"
#include "app/GameBoot.h"
#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/driver/Driver.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/sdk/LocalAds.h"
#include "progression/TimeTools.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A fresh install at the title.
class Install {
public:
    Install() {
        BootOptions options;
        options.dataDir = dir_.Path().string();
        options.seed = 1;
        options.clock = "2026-01-05T09:00:00";
        options.clockFollowsGameTime = true;
        options.screenWidth = 1080;
        options.screenHeight = 1920;
        BootGame(options);
        // A player who had today's delivery truck: the lobby is measured, not the truck.
        driver.Run("prefs set-text ATTENDTIME " +
                   TimeTools::TickText(engine::DeviceClock::Now().seconds));
        engine::World::Frame(kFrame);
    }
    ~Install() { ShutdownGame(); }

    // One frame of the trip; the interstitial a lobby load shows is closed as a player would.
    void Step() {
        if (engine::LocalAds::Shown()) driver.Run("tap ad:close");
        engine::World::Frame(kFrame);
    }

    engine::HeadlessHost host;
    engine::Driver driver{host};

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
    for (int i = 0; i < 600 && !LobbyTakingInput(); ++i) install.Step();
    if (!LobbyTakingInput()) return state.SkipWithError("the lobby never took input");
    for (auto _ : state) engine::World::Frame(kFrame);
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);

// Each iteration is one trip on a fresh install; only the frames of the trip are timed.
void BM_TitleButtonToLobbyInput(benchmark::State& state) {
    int frames = 0;
    bool reached = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto install = std::make_unique<Install>();
        state.ResumeTiming();
        install->driver.Run("tap Canvas/NextSceneBtn");
        for (frames = 2; frames < 900 && !LobbyTakingInput(); ++frames) install->Step();
        state.PauseTiming();
        reached = reached && LobbyTakingInput();
        install.reset();
        state.ResumeTiming();
    }
    if (!reached) state.SkipWithError("the lobby never took input");
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TitleButtonToLobbyInput)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each iteration boots a fresh install and runs the title's first frame.
void BM_StartupToTitle(benchmark::State& state) {
    for (auto _ : state) {
        auto install = std::make_unique<Install>();
        state.PauseTiming();
        const bool atTitle = engine::SceneManager::GetActiveScene()->name() == "title";
        install.reset();
        state.ResumeTiming();
        if (!atTitle) return state.SkipWithError("the first frame is not the title");
    }
}
BENCHMARK(BM_StartupToTitle)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
