/*
 * Computes goals with a shift and builds text keys from stages and values, keeping no state of its
 * own. The icon methods that take fewer arguments read the selection from StageManager at the time
 * of the call, so it must be set first.
 */
#include "progression/GetValue.h"

#include "app/Constant.h"
#include "engine/core/ComponentRegistry.h"
#include "progression/StageManager.h"

TILERISE_COMPONENT(GetValue);

int GetValue::GetGoalValue(int stage, int level) const {
    // Also keeps negative counts out of the shift, where they would be undefined.
    if (stage < 0 || stage >= Constant::STAGE_COUNT || level < 0 || level >= Constant::LEVEL_COUNT)
        return 0;
    // A stage doubles the goal and a level multiplies it by four: stage 1, level 2 gives 64 << 5,
    // or 2048.
    return Constant::STAGE_CLEAR_INDEX_STANDARD << (stage + 2 * level);
}

std::string GetValue::GetTargetNameKey(int stage, int level) const {
    return std::to_string(stage + 1) + "_" + std::to_string(GetGoalValue(stage, level));
}

std::string GetValue::GetModNameKeyByStageIndex(int index) const {
    if (index < 0 || index >= Constant::STAGE_COUNT) return {};
    return "Mode" + std::to_string(index + 1);
}

std::string GetValue::GetMissionIconName(int stage, int clearGoal) const {
    return "BIcon_" + std::to_string(stage + 1) + "_" + std::to_string(clearGoal);
}

std::string GetValue::GetMissionIconName(int stage) const {
    return GetMissionIconName(stage, StageManager::Instance()->iClearGoal);
}

std::string GetValue::GetCurrentStageMissionIconName() const {
    const StageManager* stages = StageManager::Instance();
    return GetMissionIconName(stages->iSelectStage, stages->iClearGoal);
}

std::string GetValue::GetCurrentStageBoostIconName() const {
    const StageManager* stages = StageManager::Instance();
    // A goal of 512 in stage index 1 gives "BIcon_2_256".
    return GetMissionIconName(stages->iSelectStage, stages->iClearGoal / 2);
}
