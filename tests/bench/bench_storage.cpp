// Cost of one progress write and one progress read on the desktop store.
#include <benchmark/benchmark.h>

#include "../unit/ScratchDir.h"
#include "engine/storage/DigestStore.h"
#include "engine/storage/SqliteStore.h"

using namespace engine;

namespace {

const char* kSecret = "6dZL6RskrcoBBFPOLBBFGpu01WJbLwbV8kmFXbgY9sZs1j7j";

// A write as the board makes it after every merge: the running score, with its digest.
void BM_DigestStoreWriteInt(benchmark::State& state) {
    ScratchDir dir;
    auto plain = SqliteStore::Open((dir.Path() / "preferences.db").string());
    if (!plain) {
        state.SkipWithError("cannot open the store");
        return;
    }
    DigestStore digest(*plain, kSecret);
    int score = 0;
    for (auto _ : state) {
        if (!digest.SetInt("CURRENT_SCORE", score++)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_DigestStoreWriteInt);

void BM_DigestStoreReadInt(benchmark::State& state) {
    ScratchDir dir;
    auto plain = SqliteStore::Open((dir.Path() / "preferences.db").string());
    if (!plain) {
        state.SkipWithError("cannot open the store");
        return;
    }
    DigestStore digest(*plain, kSecret);
    digest.SetInt("CURRENT_SCORE", 20480);
    for (auto _ : state) benchmark::DoNotOptimize(digest.GetInt("CURRENT_SCORE"));
}
BENCHMARK(BM_DigestStoreReadInt);

}  // namespace
