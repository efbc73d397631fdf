// Cost of progress writes and reads on the desktop store: one value, and one whole turn on
// the main thread and in its commit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "../unit/ScratchDir.h"
#include "engine/storage/DigestStore.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/QueuedStore.h"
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

namespace {

// What one merging move writes, as the board writes it: score, best, a mission mark, the
// gallery flags and the board, each with its digest.
void WriteTurn(DigestStore& digest, int n, const std::string& gallery) {
    digest.SetInt("CURRENT_SCORE", n);
    digest.SetInt("BEST_SCORE_STAGE1", n);
    digest.SetString("mission1Success", "false");
    digest.SetString("GALLERY_UNLOCK__DATA", gallery);
    digest.SetString("ContinueData", "2,4,8,16,0,0,0,0,0,0,0,0,0,0,0," + std::to_string(n % 64));
}

std::string Gallery() {
    std::string flags;
    for (int i = 0; i < 112; ++i) flags += i ? ",false" : "false";
    return flags;
}

// The main thread's share of a turn: memory, digests and the hand-over to the committer.
void BM_QueuedTurnOnMainThread(benchmark::State& state) {
    ScratchDir dir;
    auto plain = SqliteStore::Open((dir.Path() / "preferences.db").string());
    if (!plain) {
        state.SkipWithError("cannot open the store");
        return;
    }
    QueuedStore queued(std::move(plain));
    DigestStore digest(queued, kSecret);
    const std::string gallery = Gallery();
    int n = 0;
    for (auto _ : state) {
        queued.BeginTurn();
        WriteTurn(digest, n++, gallery);
        queued.EndTurn();
    }
    queued.Flush(std::chrono::seconds(10));
}
BENCHMARK(BM_QueuedTurnOnMainThread);

// The committer's share: one turn's entries in one transaction on the WAL database.
void BM_TurnCommitOnWal(benchmark::State& state) {
    ScratchDir dir;
    auto plain = SqliteStore::Open((dir.Path() / "preferences.db").string());
    if (!plain) {
        state.SkipWithError("cannot open the store");
        return;
    }
    MemoryStore turn;
    DigestStore digest(turn, kSecret);
    WriteTurn(digest, 1, Gallery());
    std::vector<StoreEntry> entries;
    for (auto& [key, value] : turn.ReadAll()) entries.push_back({key, value});
    for (auto _ : state) {
        entries[0].value = StoredValue::Int(state.iterations());
        if (!plain->Write(entries)) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_TurnCommitOnWal);

}  // namespace
