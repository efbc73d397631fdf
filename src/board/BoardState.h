// The numbers of one board: cells, merge marks, score and where the last record merge
// happened. The board controller owns one and hands it to the move rules, so the rules stay
// plain functions that tests and benchmarks can run without a scene.
#pragma once

#include <array>

#include "engine/core/Math.h"

// grid[x][y]; 0 is an empty cell, otherwise a building value.
using Grid = std::array<std::array<int, 4>, 4>;

// rotMatrix[r][c][k]: the unturned cell that sits at (c, k) after r quarter turns.
using RotMatrix = std::array<std::array<std::array<engine::Vector2, 4>, 4>, 4>;

// The four moves in grid terms, and none.
enum class Movement : int { none = 0, left = 1, right = 2, up = 3, down = 4 };

// Plain data: a copy is a complete, independent board.
struct BoardState {
    // An empty board with its coordinate map built.
    BoardState();

    Grid grid{};
    // Cells that received a merge in the last move; the tile rebuild consumes them.
    std::array<std::array<bool, 4>, 4> bgrid{};
    int score = 0;
    int lowestNewTileValue = 2;
    int highestNewTileValue = 4;
    bool merged = false;
    RotMatrix rotMatrix;
    // Where the last merge beyond _heighstBuildValue happened, in turned coordinates.
    int _rot = 0, _col = 0, _target = 0, _y = 0;
    // Highest building since the last headline; the news ticker may change it mid-move.
    int _heighstBuildValue = 2;
};
