// The stored level states: any text gives every level a known state, with the first level
// of the first stage always playable.
#include <cstdlib>

#include "FuzzGame.h"
#include "app/Constant.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/StageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Game();
    engine::PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, std::string(fuzz::Text(data, size)));
    StageManager* stages = StageManager::Instance();
    stages->LoadStageClearData();
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage)
        for (int level = 0; level < Constant::LEVEL_COUNT; ++level) {
            const int state = stages->StageClearCheckList[stage][level];
            if (state < Constant::STAGE_STATE_CLOSE || state > Constant::STAGE_STATE_CLEAR)
                std::abort();
        }
    if (stages->StageClearCheckList[0][Constant::LEVEL_NORMAL] == Constant::STAGE_STATE_CLOSE)
        std::abort();
    return 0;
}
