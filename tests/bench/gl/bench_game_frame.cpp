// One frame of the game scene as a player sees it: a stage's board of sixteen different
// buildings with the interface over it, kept or drawn anew in full, at 1080 × 1920, drawn by the GL
// ES 3 renderer into a hidden context and finished on the GPU (glFinish), so that the work of a
// software rasteriser such as Mesa's llvmpipe is inside the time. The game's own frame (updates,
// tweens, the interface's layout) runs between the timed parts and is not counted. Goal:
// median under 8 ms on Mesa's software renderer (10 ms with four of its threads), and under
// 150 draw calls a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDisplay.h"
#include "GameScene.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

enum class Frames { Still, OneTileMoving, Redrawn };

void SceneFrames(benchmark::State& state, Frames frames) {
    std::string why;
    if (!glbench::BenchDisplay::Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    glbench::GameScene scene(static_cast<int>(state.range(0)), kWidth, kHeight);
    if (!scene.error().empty()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    scene.redrawEveryFrame = frames == Frames::Redrawn;
    if (frames == Frames::OneTileMoving && !scene.NudgeTile(1, 1)) {
        state.SkipWithError("no building on cell 1,1");
        return;
    }
    // The first frame uploads every mesh and texture; the frames timed are the steady ones.
    scene.Draw();
    scene.StartCounting();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Update();
        if (frames == Frames::OneTileMoving) scene.NudgeTile(1, 1);
        state.ResumeTiming();
        scene.Draw();
    }
    scene.Report(state);
}

// The board waiting for a move, as it stands most of the time: its pictures are kept.
void BM_GameSceneFrame(benchmark::State& state) { SceneFrames(state, Frames::Still); }
// One building moving: what changed is drawn again, the interface's bars are not.
void BM_GameSceneTileMoving(benchmark::State& state) { SceneFrames(state, Frames::OneTileMoving); }
// Every frame drawn in full: what the software GL's fill costs.
void BM_GameSceneRedraw(benchmark::State& state) { SceneFrames(state, Frames::Redrawn); }
// Stage 0 has the plainest buildings, stage 6 the grandest.
BENCHMARK(BM_GameSceneFrame)->ArgName("stage")->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneTileMoving)->ArgName("stage")->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneRedraw)->ArgName("stage")->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
