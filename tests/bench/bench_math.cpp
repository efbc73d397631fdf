// Cost of the transform arithmetic every frame leans on: world matrices down a hierarchy,
// Euler angles both ways, rotation blends and matrix inverses.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Angles that keep clear of the poles, so every call takes the general path.
Vector3 AngleAt(int i) { return {float(i % 170) - 85.0f, float(i * 7 % 360), float(i * 13 % 360)}; }

void BM_EulerToQuaternion(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Quaternion::Euler(AngleAt(++i)));
}
BENCHMARK(BM_EulerToQuaternion);

void BM_QuaternionToEuler(benchmark::State& state) {
    Quaternion q[64];
    for (int i = 0; i < 64; ++i) q[i] = Quaternion::Euler(AngleAt(i));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(q[++i & 63].eulerAngles());
}
BENCHMARK(BM_QuaternionToEuler);

void BM_Slerp(benchmark::State& state) {
    const Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 170, 5);
    float t = 0;
    for (auto _ : state) {
        t = t > 1 ? 0 : t + 0.01f;
        benchmark::DoNotOptimize(Quaternion::Slerp(a, b, t));
    }
}
BENCHMARK(BM_Slerp);

void BM_MatrixInverse(benchmark::State& state) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 1.5f});
    for (auto _ : state) benchmark::DoNotOptimize(m.inverse());
}
BENCHMARK(BM_MatrixInverse);

// A building six levels down the board's hierarchy, as each draw and raycast asks for it.
void BM_WorldMatrixSixLevelsDown(benchmark::State& state) {
    World::Reset();
    Transform* t = nullptr;
    for (int level = 0; level < 6; ++level) {
        t = GameObject::Create("Level" + std::to_string(level), t)->transform();
        t->localPosition = {float(level), 0.5f, -float(level)};
        t->localRotation = Quaternion::Euler(AngleAt(level));
        t->localScale = {1.1f, 0.9f, 1.0f};
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(t->localToWorldMatrix());
        benchmark::DoNotOptimize(t->rotation());
    }
    World::Reset();
}
BENCHMARK(BM_WorldMatrixSixLevelsDown);

}  // namespace
