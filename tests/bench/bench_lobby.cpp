// Cost of getting in and of the lobby: start-up to the title's first frame (the boot with its
// stores, tables, fonts and sounds, then one frame; goal: under 20 ms), one frame of the
// lobby's logic while the player looks at it (goal: median under 200 µs), and the work from
// the title button to the lobby taking input, with the fixed delays and fades counted as the
// frames they take but not as waiting, the interstitial closed at once (goal: under 100 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGame.h"
#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceClock.h"
#include "progression/TimeTools.h"

namespace {

// A fresh install at the title. Its Step() closes the interstitial a lobby load shows.
class Install : public BenchGame {
public:
    Install() : BenchGame({.screenWidth = 1080, .screenHeight = 1920}) {
        // A player who had today's delivery truck: the lobby is measured, not the truck.
        Run("prefs set-text ATTENDTIME " + TimeTools::TickText(engine::DeviceClock::Now().seconds));
        Frame();
    }
};

MainScene* LobbyTakingInput() {
    MainScene* lobby = engine::GameObject::FindObjectOfType<MainScene>();
    return lobby && lobby->ContinueCheck && lobby->CheckPossibleInput() ? lobby : nullptr;
}

void BM_LobbyFrame(benchmark::State& state) {
    Install install;
    if (!install.StartFromTitle(LobbyTakingInput))
        return state.SkipWithError("the lobby never took input");
    for (auto _ : state) BenchGame::Frame();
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
        install->Run("tap Canvas/NextSceneBtn");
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
