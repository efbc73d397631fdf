// Cost of one frame with a thousand tweens running, as when every tile and widget animates.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr int kTweens = 1000;

// Endless ping-pong moves, one per object: the tween step plus the world's own frame.
void BM_TweenFrameMoves(benchmark::State& state) {
    World::Reset();
    for (int i = 0; i < kTweens; ++i) {
        GameObject* g = GameObject::Create("Tile" + std::to_string(i));
        Tween::MoveLocal(g, {static_cast<float>(i), 10, 0}, 0.25f).SetLoops(-1).SetLoopPingPong();
    }
    for (auto _ : state) World::Frame(1.0f / 60);
    if (Tween::Count() != kTweens) state.SkipWithError("tweens ended early");
    state.SetItemsProcessed(state.iterations() * kTweens);
    World::Reset();
}
BENCHMARK(BM_TweenFrameMoves);

// Endless value tweens on one owner, each reporting to a callback.
void BM_TweenFrameValues(benchmark::State& state) {
    World::Reset();
    GameObject* owner = GameObject::Create("Owner");
    float sink = 0;
    for (int i = 0; i < kTweens; ++i)
        Tween::Value(owner, 0.0f, 1.0f, 0.5f)
            .SetEase(Ease::OutBounce)
            .SetLoops(-1)
            .OnUpdate([&sink](float v) { sink += v; });
    for (auto _ : state) World::Frame(1.0f / 60);
    benchmark::DoNotOptimize(sink);
    if (Tween::Count() != kTweens) state.SkipWithError("tweens ended early");
    state.SetItemsProcessed(state.iterations() * kTweens);
    World::Reset();
}
BENCHMARK(BM_TweenFrameValues);

}  // namespace
