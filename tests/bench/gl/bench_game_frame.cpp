// One frame of the game scene as a player sees it: a stage's board of sixteen different
// buildings with the interface over it, at 1080 × 1920, drawn by the GL ES 3 renderer into a
// hidden context and finished on the GPU (glFinish), so that the work of a software
// rasteriser such as Mesa's llvmpipe is inside the time. The game's own frame (updates,
// tweens, the interface's layout) runs between the timed parts and is not counted. Goal:
// median under 8 ms on Mesa's software renderer, and under 150 draw calls a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDisplay.h"
#include "GameScene.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

void BM_GameSceneFrame(benchmark::State& state) {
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
    // The first frame uploads every mesh and texture; the frames timed are the steady ones.
    scene.Draw();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Update();
        state.ResumeTiming();
        scene.Draw();
    }
    state.counters["draw_calls"] = scene.lastFrame().drawCalls;
    state.counters["triangles"] = static_cast<double>(scene.lastFrame().triangles);
}
// Stage 0 has the plainest buildings, stage 6 the grandest.
BENCHMARK(BM_GameSceneFrame)->ArgName("stage")->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
