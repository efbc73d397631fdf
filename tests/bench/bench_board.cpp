// The board's move rules side by side with two moves written here only to compare against: a
// plain 4×4-array move and a table-driven move on a 64-bit board. All three run on the same
// positions, taken from games played to their end, in each of the four directions; before any
// timing, both comparison moves are checked to agree with the rules on every position.
// Budget: the rules within 1.5× of the plain array in every direction.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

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

constexpr Movement kDirections[] = {Movement::left, Movement::right, Movement::up, Movement::down};

// The plain move: each line of four read toward its edge, packed and merged once per tile.
// "up" is toward row 0, as in the rules (grid[x][y]).
bool PlainMove(Grid& g, Movement direction, int& score) {
    bool changed = false;
    for (int line = 0; line < 4; ++line) {
        int* cells[4];
        for (int i = 0; i < 4; ++i) {
            switch (direction) {
                case Movement::up:
                    cells[i] = &g[line][i];
                    break;
                case Movement::down:
                    cells[i] = &g[line][3 - i];
                    break;
                case Movement::left:
                    cells[i] = &g[i][line];
                    break;
                default:
                    cells[i] = &g[3 - i][line];
                    break;
            }
        }
        int out[4] = {0, 0, 0, 0};
        int n = 0;
        bool mergeable = false;
        for (int i = 0; i < 4; ++i) {
            const int v = *cells[i];
            if (v == 0) continue;
            if (mergeable && out[n - 1] == v) {
                out[n - 1] = 2 * v;
                score += 2 * v;
                mergeable = false;
            } else {
                out[n++] = v;
                mergeable = true;
            }
        }
        for (int i = 0; i < 4; ++i) {
            changed = changed || *cells[i] != out[i];
            *cells[i] = out[i];
        }
    }
    return changed;
}

// The 64-bit board: a cell is a 4-bit exponent (values up to 32768), a row of x is 16 bits.
// One move of a row toward x = 0 per possible row, with its score, looked up in a table.
struct RowTables {
    std::vector<uint16_t> left, right;
    std::vector<uint32_t> score;
    RowTables() : left(65536), right(65536), score(65536) {
        for (uint32_t row = 0; row < 65536; ++row) {
            int e[4], out[4] = {0, 0, 0, 0}, n = 0;
            bool mergeable = false;
            uint32_t gained = 0;
            for (int i = 0; i < 4; ++i) e[i] = (row >> (4 * i)) & 0xF;
            for (int i = 0; i < 4; ++i) {
                if (e[i] == 0) continue;
                if (mergeable && out[n - 1] == e[i] && e[i] < 15) {
                    ++out[n - 1];
                    gained += 1u << out[n - 1];
                    mergeable = false;
                } else {
                    out[n++] = e[i];
                    mergeable = true;
                }
            }
            uint16_t moved = 0;
            for (int i = 0; i < 4; ++i) moved |= static_cast<uint16_t>(out[i] << (4 * i));
            left[row] = moved;
            score[row] = gained;
        }
        // The same row read from the other end: reverse it, move, reverse back.
        for (uint32_t row = 0; row < 65536; ++row) {
            const uint16_t reversed = Reverse(static_cast<uint16_t>(row));
            right[row] = Reverse(left[reversed]);
        }
    }
    static uint16_t Reverse(uint16_t row) {
        return static_cast<uint16_t>(((row & 0xF) << 12) | ((row & 0xF0) << 4) |
                                     ((row & 0xF00) >> 4) | (row >> 12));
    }
};

const RowTables& Tables() {
    static const RowTables tables;
    return tables;
}

// Cell (x, y) at bits 4 * (4y + x): row y is the 16 bits of y.
uint64_t Pack(const Grid& g) {
    uint64_t b = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            if (g[x][y] != 0)
                b |= static_cast<uint64_t>(__builtin_ctz(g[x][y])) << (4 * (4 * y + x));
    return b;
}

Grid Unpack(uint64_t b) {
    Grid g{};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            const int e = (b >> (4 * (4 * y + x))) & 0xF;
            g[x][y] = e ? 1 << e : 0;
        }
    return g;
}

// Swaps x and y: the 4×4 transpose of 4-bit cells by three masked exchanges.
uint64_t Transpose(uint64_t x) {
    uint64_t a1 = x & 0xF0F00F0FF0F00F0FULL;
    uint64_t a2 = x & 0x0000F0F00000F0F0ULL;
    uint64_t a3 = x & 0x0F0F00000F0F0000ULL;
    uint64_t a = a1 | (a2 << 12) | (a3 >> 12);
    uint64_t b1 = a & 0xFF00FF0000FF00FFULL;
    uint64_t b2 = a & 0x00FF00FF00000000ULL;
    uint64_t b3 = a & 0x00000000FF00FF00ULL;
    return b1 | (b2 >> 24) | (b3 << 24);
}

// Left and right move along x (within a 16-bit row); up and down, toward y = 0 and y = 3, work
// on the transpose.
uint64_t TableMove(uint64_t b, Movement direction, uint32_t& score) {
    const RowTables& t = Tables();
    const bool columns = direction == Movement::up || direction == Movement::down;
    const std::vector<uint16_t>& table =
        direction == Movement::left || direction == Movement::up ? t.left : t.right;
    if (columns) b = Transpose(b);
    uint64_t out = 0;
    for (int r = 0; r < 4; ++r) {
        const uint16_t row = static_cast<uint16_t>(b >> (16 * r));
        out |= static_cast<uint64_t>(table[row]) << (16 * r);
        score += t.score[direction == Movement::left || direction == Movement::up
                             ? row
                             : RowTables::Reverse(row)];
    }
    return columns ? Transpose(out) : out;
}

// Positions from whole games: random moves with a lean toward one corner, a new 2 or 4 on a
// random empty cell after each move, recorded before every move until the board is stuck.
const std::vector<Grid>& Positions() {
    static const std::vector<Grid> positions = [] {
        std::vector<Grid> out;
        std::mt19937 draws(2048);
        const Movement preferred[] = {Movement::up, Movement::left, Movement::right,
                                      Movement::down};
        while (out.size() < 4096) {
            Grid g{};
            int spare = 0;
            for (int spawn = 0; spawn < 2; ++spawn) g[draws() % 4][draws() % 4] = 2;
            for (;;) {
                out.push_back(g);
                bool moved = false;
                const int first = draws() % 10 < 7 ? 0 : static_cast<int>(draws() % 4);
                for (int k = 0; k < 4 && !moved; ++k) {
                    Grid next = g;
                    moved = PlainMove(next, preferred[(first + k) % 4], spare);
                    if (moved) g = next;
                }
                if (!moved) break;
                std::vector<std::pair<int, int>> empty;
                for (int x = 0; x < 4; ++x)
                    for (int y = 0; y < 4; ++y)
                        if (g[x][y] == 0) empty.push_back({x, y});
                const auto [x, y] = empty[draws() % empty.size()];
                g[x][y] = draws() % 10 == 0 ? 4 : 2;
            }
        }
        return out;
    }();
    return positions;
}

// Both comparison moves must do what the rules do, on every position and in every direction,
// or their timings would compare different work.
bool Agree() {
    for (const Grid& start : Positions()) {
        for (Movement direction : kDirections) {
            BoardState rules;
            rules.grid = start;
            CountingListener listener;
            const bool rulesChanged = BoardRules::move(rules, direction, listener);
            Grid plain = start;
            int plainScore = 0;
            const bool plainChanged = PlainMove(plain, direction, plainScore);
            uint32_t tableScore = 0;
            const uint64_t table = TableMove(Pack(start), direction, tableScore);
            if (plain != rules.grid || plainChanged != rulesChanged || plainScore != rules.score ||
                Unpack(table) != rules.grid || static_cast<int>(tableScore) != rules.score) {
                std::fprintf(stderr, "bench_board: the moves disagree (direction %d)\n",
                             static_cast<int>(direction));
                return false;
            }
        }
    }
    return true;
}

bool CheckedOnce() {
    static const bool ok = Agree();
    return ok;
}

Movement DirectionOf(const benchmark::State& state) { return kDirections[state.range(0)]; }

void BM_BoardRulesMove(benchmark::State& state) {
    if (!CheckedOnce()) return state.SkipWithError("the comparison moves disagree");
    const std::vector<Grid>& positions = Positions();
    const Movement direction = DirectionOf(state);
    BoardState board;
    CountingListener listener;
    size_t i = 0;
    for (auto _ : state) {
        board.grid = positions[i++ & 4095];
        board.bgrid = {};
        benchmark::DoNotOptimize(BoardRules::move(board, direction, listener));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listener.sum);
}

void BM_PlainArrayMove(benchmark::State& state) {
    if (!CheckedOnce()) return state.SkipWithError("the comparison moves disagree");
    const std::vector<Grid>& positions = Positions();
    const Movement direction = DirectionOf(state);
    Grid g;
    int score = 0;
    size_t i = 0;
    for (auto _ : state) {
        g = positions[i++ & 4095];
        benchmark::DoNotOptimize(PlainMove(g, direction, score));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(score);
}

void BM_TableBoardMove(benchmark::State& state) {
    if (!CheckedOnce()) return state.SkipWithError("the comparison moves disagree");
    std::vector<uint64_t> packed;
    for (const Grid& g : Positions()) packed.push_back(Pack(g));
    const Movement direction = DirectionOf(state);
    uint32_t score = 0;
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(TableMove(packed[i++ & 4095], direction, score));
    benchmark::DoNotOptimize(score);
}

// Arguments 0..3: left, right, up, down.
BENCHMARK(BM_BoardRulesMove)->DenseRange(0, 3)->ArgName("dir");
BENCHMARK(BM_PlainArrayMove)->DenseRange(0, 3)->ArgName("dir");
BENCHMARK(BM_TableBoardMove)->DenseRange(0, 3)->ArgName("dir");

}  // namespace
