// The cloud-save record: whatever JSON fills it, its own text reads back to the same record.
#include <cstdlib>

#include "FuzzGame.h"
#include "saves/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameData record;
    if (!record.FromJson(std::string(fuzz::Text(data, size)))) return 0;
    const std::string text = record.ToJson();
    GameData again;
    if (!again.FromJson(text) || again.ToJson() != text) std::abort();
    return 0;
}
