// The move, merge, spawn and end rules of the 4×4 board, as plain functions over its numbers.
// Every direction is the one slide toward row 0 of the grid seen turned (through the coordinate
// map, without turning the cells), so there is a single merge rule to get right; the board
// controller calls these and shows what they report.
#pragma once

#include <optional>
#include <string>

#include "board/BoardState.h"
#include "board/MoveListener.h"

namespace BoardRules {

// Turning: a quarter turn of the grid in place (new[x][y] = old[y][3 - x]), the same turn of
// one layer of a coordinate map, and the map of all four turns.
void rotateBoard(Grid& grid);
void rotateMatrix(RotMatrix& m, int index);
RotMatrix buildRotMatrix();

// Moves. Each returns true when at least one tile moved or merged; moveUp(rot) slides the
// grid (already turned rot times) toward row 0 and reports in unturned coordinates; the
// other three read the unturned grid through the map and leave it unturned.
bool moveUp(BoardState& s, int rot, MoveListener& listener);
bool moveLeft(BoardState& s, MoveListener& listener);
bool moveRight(BoardState& s, MoveListener& listener);
bool moveDown(BoardState& s, MoveListener& listener);
// The move for a direction; none moves nothing.
bool move(BoardState& s, Movement direction, MoveListener& listener);

// One column of the turned grid, slid and merged toward row 0.
bool slideArray(BoardState& s, int col, int rot, MoveListener& listener);
// The row that the tile at (col, rows) ends on; it never passes row stop.
int findTarget(const Grid& grid, int col, int rows, int stop);

// The end test: two equal neighbours within a column, and no move left on a full board.
bool findPairs(const Grid& grid);
bool gameEnded(const Grid& grid);
int getCurrentTiles(const Grid& grid);

// A tile the board gained: its cell and value.
struct NewTile {
    int x = 0;
    int y = 0;
    int value = 0;
};

// Puts a new tile on a random empty cell (usually the lowest value, about one in eleven the
// highest) and returns it; a full board gets nothing and draws no random numbers.
std::optional<NewTile> generateRandomTile(Grid& grid, int lowestNewTileValue = 2,
                                          int highestNewTileValue = 4);

// Empties every cell and clears every merge mark.
void resetGrid(BoardState& s);

// The name of the tile object that shows cell (x, y): "x_y".
std::string tileName(int x, int y);

}  // namespace BoardRules
