// Goal values, text keys and icon names derived from a stage and a level. They are formulas
// that several screens share, kept in one manager so that every screen names a building the
// same way.
#pragma once

#include <string>

#include "app/ManagerTemplate.h"

class GetValue : public ManagerTemplate<GetValue> {
public:
    // 64 × 2^stage × 4^level for stage 0-6 and level 0-2; 0 outside the table.
    int GetGoalValue(int stage, int level) const;
    // The building name's message id: "<stage + 1>_<goal>", for example 1_64.
    std::string GetTargetNameKey(int stage, int level) const;
    // "Mode1" … "Mode7" for index 0-6; the empty text otherwise.
    std::string GetModNameKeyByStageIndex(int index) const;

    // Building icon sprites, "BIcon_<stage + 1>_<value>".
    std::string GetMissionIconName(int stage, int clearGoal) const;
    // ... with the selected level's goal.
    std::string GetMissionIconName(int stage) const;
    // ... of the level being played.
    std::string GetCurrentStageMissionIconName() const;
    // ... of the building that the doubling booster places: half the goal.
    std::string GetCurrentStageBoostIconName() const;
};
