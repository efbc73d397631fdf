/*
 * Keeps whole copies of the grid in a vector with the newest at the back, where Push adds and Pop
 * removes.
 */
#include "board/UndoStack.h"

void UndoStack::Push(const Grid& grid) { snapshots_.push_back(grid); }

std::optional<Grid> UndoStack::Pop() {
    if (snapshots_.empty()) return std::nullopt;
    Grid newest = snapshots_.back();
    snapshots_.pop_back();
    return newest;
}

void UndoStack::Clear() { snapshots_.clear(); }

size_t UndoStack::Count() const { return snapshots_.size(); }

bool UndoStack::Empty() const { return snapshots_.empty(); }
