/*
 * Fills the coordinate map at construction, so a new board is ready for turning.
 */
#include "board/BoardState.h"

#include "board/BoardRules.h"

BoardState::BoardState() : rotMatrix(BoardRules::buildRotMatrix()) {}
