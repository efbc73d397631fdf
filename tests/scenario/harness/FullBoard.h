// The way from the title to a full board, for the game in this process and in a child alike.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace harness {

// One driver command in, its answer out: the in-process driver or the program's pipes.
using Ask = std::function<nlohmann::json(const std::string& line)>;

// The stored unfinished game of the sixteen buildings 2 … 65536, each once: no two
// neighbours are equal, so nothing merges and every tile stands as long as the run lasts.
std::string FullBoardText();

// Plays as a player would from the title: the title button, the lobby (its advertisement
// closed), then the stage's first level on the stored full board, until the board waits for
// input with its advertisement closed. Empty when it got there, else what went wrong.
std::string ReachFullBoard(const Ask& ask, int stage);

}  // namespace harness
