// The board's undo history: a snapshot of the 16 cells before every move and every booster
// that changes them, newest on top, as deep as the game is long. Only the cells are kept;
// the score and the tiles' objects are not part of a snapshot.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "board/BoardState.h"

class UndoStack {
public:
    void Push(const Grid& grid);
    // The newest snapshot, taken off the stack; nothing when the stack is empty.
    std::optional<Grid> Pop();
    void Clear();
    size_t Count() const;
    bool Empty() const;

private:
    std::vector<Grid> snapshots_;
};
