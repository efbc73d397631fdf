// Cost of the engine core's everyday work: finding a widget by its child path, and one frame
// of a scene full of components that have nothing to do. Goal for the frame: under 100 µs
// (median) for 1000 components.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Overrides every frame hook, so the frame loop cannot skip it.
class Idle : public Component {
public:
    void Start() override { benchmark::ClobberMemory(); }
    void Update() override { benchmark::ClobberMemory(); }
    void LateUpdate() override { benchmark::ClobberMemory(); }
};

// A tree as interface screens are: a few roots, and 8 siblings at every level, the one
// sought always last, so each step of the path passes its siblings.
GameObject* BuildTree() {
    const char* names[] = {"Canvas", "SafeArea", "Top", "Score"};
    for (int r = 0; r < 4; ++r) GameObject::Create("Other" + std::to_string(r));
    GameObject* root = GameObject::Create(names[0]);
    GameObject* at = root;
    for (int level = 1; level < 4; ++level) {
        for (int s = 0; s < 7; ++s)
            GameObject::Create("Sibling" + std::to_string(s), at->transform());
        at = GameObject::Create(names[level], at->transform());
    }
    return root;
}

void BM_FindByFourLevelPath(benchmark::State& state) {
    World::Reset();
    BuildTree();
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find("Canvas/SafeArea/Top/Score"));
    World::Reset();
}
BENCHMARK(BM_FindByFourLevelPath);

void BM_TransformFindThreeLevelsDown(benchmark::State& state) {
    World::Reset();
    Transform* root = BuildTree()->transform();
    for (auto _ : state) benchmark::DoNotOptimize(root->Find("SafeArea/Top/Score"));
    World::Reset();
}
BENCHMARK(BM_TransformFindThreeLevelsDown);

// 1000 idle components on 1000 objects under 10 parents, after their first frame.
void BM_FrameOf1000IdleComponents(benchmark::State& state) {
    World::Reset();
    for (int p = 0; p < 10; ++p) {
        GameObject* parent = GameObject::Create("Group" + std::to_string(p));
        for (int i = 0; i < 100; ++i)
            GameObject::Create("Item" + std::to_string(i), parent->transform())
                ->AddComponent<Idle>();
    }
    World::Frame(1 / 60.f);
    for (auto _ : state) World::Frame(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * 1000);
    World::Reset();
}
BENCHMARK(BM_FrameOf1000IdleComponents)->Unit(benchmark::kMicrosecond)->Repetitions(10);

}  // namespace
