#include "board/BoardRules.h"

#include <array>
#include <climits>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace BoardRules {

namespace {

// The ring-by-ring four-way exchange shared by the grid and the coordinate map.
template <typename Square>
void quarterTurn(Square& m) {
    // Afterwards m[a][b] holds what was at m[b][3 - a], so the old [0][3] lands in [0][0]. Layer 0
    // is the outer ring and layer 1 the inner 2x2; each pass moves four squares, with temp saving
    // the first.
    for (int layer = 0; layer < 2; ++layer) {
        const int last = 3 - layer;
        for (int j = layer; j < last; ++j) {
            const int i = 3 - j;
            auto temp = m[layer][j];
            m[layer][j] = m[j][last];
            m[j][last] = m[last][i];
            m[last][i] = m[i][layer];
            m[i][layer] = temp;
        }
    }
}

}  // namespace

void rotateBoard(Grid& grid) { quarterTurn(grid); }

void rotateMatrix(RotMatrix& m, int index) { quarterTurn(m[index]); }

RotMatrix buildRotMatrix() {
    RotMatrix m;
    for (auto& layer : m)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                layer[c][k] = {static_cast<float>(c), static_cast<float>(k)};
    // Layer r is turned r times, so m[r][col][row] names the board square found there after r
    // turns; m[1][0][0] is (0, 3). Layer 0 stays as it is.
    for (int r = 1; r < 4; ++r)
        for (int t = 0; t < r; ++t) rotateMatrix(m, r);
    return m;
}

namespace {

// The coordinate map in whole numbers: kCells[r][c][k] is the unturned cell at (c, k) after r
// quarter turns, as buildRotMatrix makes it.
struct Cell {
    int x, y;
};
using CellMap = std::array<std::array<std::array<Cell, 4>, 4>, 4>;
constexpr CellMap MakeCells() {
    CellMap m{};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) {
            m[0][c][k] = {c, k};
            m[1][c][k] = {k, 3 - c};
            m[2][c][k] = {3 - c, 3 - k};
            m[3][c][k] = {3 - k, c};
        }
    return m;
}
constexpr CellMap kCells = MakeCells();

// One column of the turned grid as four cells of the real one: a move reads and writes the
// board through the coordinate map instead of turning it there and back.
using Line = std::array<int*, 4>;

template <typename Cell>
int findTargetOn(const std::array<Cell*, 4>& line, int rows, int stop) {
    if (rows == 0) return 0;
    for (int x1 = rows - 1; x1 >= 0; --x1) {
        if (*line[x1] != 0) return *line[x1] == *line[rows] ? x1 : x1 + 1;
        // The cell just after this move's last merge is as far as a tile may go.
        if (x1 == stop) return x1;
    }
    return rows;
}

bool slideLine(BoardState& s, const Line& line, int col, int rot, MoveListener& listener) {
    const auto& map = kCells[rot];
    int stop = 0;
    bool changed = false;
    for (int rows = 0; rows < 4; ++rows) {
        if (*line[rows] == 0) continue;
        const int t = findTargetOn(line, rows, stop);
        if (t == rows) continue;
        const int targetX = map[col][t].x;
        const int targetY = map[col][t].y;
        if (*line[t] != 0) {
            const int v = *line[t] + *line[rows];
            listener.OnMissionCheck(v);
            listener.OnUnlockMissionCheck(v);
            // Held at the top of the range: a resumed score may start near it.
            if (__builtin_add_overflow(s.score, v, &s.score)) s.score = INT_MAX;
            listener.OnReportRanking(s.score);
            listener.OnScore(s.score);
            s.bgrid[targetX][targetY] = true;
            stop = t + 1;
            s.merged = true;
            if (v > s._heighstBuildValue) {
                s._rot = rot;
                s._col = col;
                s._target = t;
                s._y = rows;
                listener.OnNewHighest(v);
            }
        }
        *line[t] += *line[rows];
        listener.OnTileSlide(map[col][rows].x, map[col][rows].y, targetX, targetY);
        *line[rows] = 0;
        changed = true;
    }
    return changed;
}

// Column col of a grid that is already turned.
Line TurnedColumn(Grid& grid, int col) {
    return {&grid[col][0], &grid[col][1], &grid[col][2], &grid[col][3]};
}

// Column col of the turned grid, found in the unturned one through the map.
Line MappedColumn(BoardState& s, int col, int rot) {
    const auto& cells = kCells[rot][col];
    return {&s.grid[cells[0].x][cells[0].y], &s.grid[cells[1].x][cells[1].y],
            &s.grid[cells[2].x][cells[2].y], &s.grid[cells[3].x][cells[3].y]};
}

bool FinishMove(BoardState& s, bool changed, MoveListener& listener) {
    if (s.merged) {
        listener.OnMergeCountUp();
        listener.OnLevelupEffect();
    }
    return changed;
}

// The move toward the direction that rot quarter turns point at row 0, on the unturned grid.
bool moveThroughMap(BoardState& s, int rot, MoveListener& listener) {
    s.merged = false;
    bool changed = false;
    for (int col = 0; col < 4; ++col)
        changed = slideLine(s, MappedColumn(s, col, rot), col, rot, listener) || changed;
    return FinishMove(s, changed, listener);
}

}  // namespace

int findTarget(const Grid& grid, int col, int rows, int stop) {
    const std::array<const int*, 4> line{&grid[col][0], &grid[col][1], &grid[col][2],
                                         &grid[col][3]};
    return findTargetOn(line, rows, stop);
}

bool slideArray(BoardState& s, int col, int rot, MoveListener& listener) {
    return slideLine(s, TurnedColumn(s.grid, col), col, rot, listener);
}

bool moveUp(BoardState& s, int rot, MoveListener& listener) {
    s.merged = false;
    bool changed = false;
    for (int col = 0; col < 4; ++col) changed = slideArray(s, col, rot, listener) || changed;
    return FinishMove(s, changed, listener);
}

bool moveLeft(BoardState& s, MoveListener& listener) { return moveThroughMap(s, 1, listener); }

bool moveRight(BoardState& s, MoveListener& listener) { return moveThroughMap(s, 3, listener); }

bool moveDown(BoardState& s, MoveListener& listener) { return moveThroughMap(s, 2, listener); }

bool move(BoardState& s, Movement direction, MoveListener& listener) {
    switch (direction) {
        case Movement::left:
            return moveLeft(s, listener);
        case Movement::right:
            return moveRight(s, listener);
        case Movement::up:
            return moveUp(s, 0, listener);
        case Movement::down:
            return moveDown(s, listener);
        case Movement::none:
            break;
    }
    return false;
}

// Two empty cells also count as a pair, so the answer means something only on a full grid, which
// gameEnded checks first.
bool findPairs(const Grid& grid) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            if (grid[x][y] == grid[x][y + 1]) return true;
    return false;
}

bool gameEnded(const Grid& grid) {
    if (getCurrentTiles(grid) < 16) return false;
    if (findPairs(grid)) return false;
    // A quarter turn makes neighbours along x into neighbours within a column.
    Grid turned = grid;
    rotateBoard(turned);
    if (findPairs(turned)) return false;
    engine::Debug::Log("Game Over");
    return true;
}

int getCurrentTiles(const Grid& grid) {
    int count = 0;
    for (const auto& column : grid)
        for (int v : column) count += v != 0;
    return count;
}

std::optional<NewTile> generateRandomTile(Grid& grid, int lowestNewTileValue,
                                          int highestNewTileValue) {
    if (getCurrentTiles(grid) > 15) return std::nullopt;
    // The top of the draw is 0.99, so the high value comes one time in eleven.
    const float r = engine::Random::Range(0.0f, 0.99f);
    const int value = r < 0.9f ? lowestNewTileValue : highestNewTileValue;
    std::array<NewTile, 16> empty;
    int count = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (grid[x][y] == 0) empty[count++] = {x, y, value};
    // The check at the top guarantees at least one empty cell, so count is 1 or more here; the
    // index must stay below count.
    const NewTile tile = empty[engine::Random::Range(0, count)];
    grid[tile.x][tile.y] = value;
    return tile;
}

// Clears only the numbers and the merge marks; score, map and highest value stay.
void resetGrid(BoardState& s) {
    s.grid = {};
    s.bgrid = {};
}

std::string tileName(int x, int y) { return std::to_string(x) + "_" + std::to_string(y); }

}  // namespace BoardRules
