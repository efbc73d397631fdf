// The stored unfinished game: a text that parses is a board that writes back to a text
// parsing to the same board.
#include <cstdlib>

#include "FuzzGame.h"
#include "board/MetroGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<Grid> grid = MetroGame::ParseContinueData(fuzz::Text(data, size));
    if (!grid) return 0;
    const std::optional<Grid> again =
        MetroGame::ParseContinueData(MetroGame::ContinueDataText(*grid));
    if (!again || *again != *grid) std::abort();
    return 0;
}
