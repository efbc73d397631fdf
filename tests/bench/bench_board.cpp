// Cost of one move of the board rules on a full board, with every report a move makes going
// to a listener that does a little work for each. Goal: under 5 µs (median).
#include <benchmark/benchmark.h>

#include "board/BoardRules.h"

namespace {

// Keeps every report alive so the compiler cannot drop the calls.
class CountingListener : public MoveListener {
public:
    int sum = 0;
    void OnMissionCheck(int v) override { sum += v; }
    void OnUnlockMissionCheck(int v) override { sum += v; }
    void OnReportRanking(int score) override { sum += score; }
    void OnScore(int score) override { sum += score; }
    void OnNewHighest(int v) override { sum += v; }
    void OnTileSlide(int fx, int fy, int tx, int ty) override { sum += fx + fy + tx + ty; }
    void OnMergeCountUp() override { ++sum; }
    void OnLevelupEffect() override { ++sum; }
};

// Every column holds two pairs, so a move left (the turned case) makes eight merges, eight
// new highest buildings and twelve slides.
void BM_MoveLeftOnFullBoard(benchmark::State& state) {
    BoardState board;
    Grid full;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) full[x][y] = 2 << (y + (x / 2) * 4);
    CountingListener listener;
    for (auto _ : state) {
        board.grid = full;
        board.bgrid = {};
        board._heighstBuildValue = 2;
        benchmark::DoNotOptimize(BoardRules::moveLeft(board, listener));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listener.sum);
}
BENCHMARK(BM_MoveLeftOnFullBoard);

}  // namespace
