// The server client's answer records: any body reads as a record or as no record, never a
// crash, and a record read twice reads the same.
#include <cstdlib>

#include "FuzzGame.h"
#include "services/GameManagerTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    ResponseConfig config, again;
    if (FromJson(text, config) != FromJson(text, again)) std::abort();
    if (config.bannerImage != again.bannerImage || config.result != again.result) std::abort();
    ResponseCsNameCreate name;
    FromJson(text, name);
    ResponseCsReward reward;
    if (FromJson(text, reward) && reward.rewards.size() > size) std::abort();
    return 0;
}
