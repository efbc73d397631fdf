// Every building ever built, per stage, and the one-time rewards of the goal buildings.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ManagerTemplate.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Each stage has one slot per building value from 2 up to its Master goal, 91 slots in all,
// and each slot has two flags: collected and reward taken. The flags are progress: both lists
// are read once when the manager is made and written (as "true"/"false" texts joined by
// commas) the moment a flag changes. A flag only ever goes from "false" to "true", and a flag
// that is already set writes nothing, so the board may report every building it shows.
class GalleryMnager : public ManagerTemplate<GalleryMnager> {
public:
    std::vector<std::string> galleryUnlockData;
    std::vector<std::string> galleryRewardData;
    int totalBuildCount = 0;
    std::array<int, 7> stageCounts{};
    int stageCount = 0;
    // The lobby's marker for a waiting reward.
    engine::Ref<engine::GameObject> galleryBoxObj;
    bool isBoxActive = false;

    void Awake() override;

    void InitGalleryData();
    void SaveGalleryData(bool isUnlockData, int stage, int buildValue, bool isTrue);
    bool IsGalleryUnlock(int stage, int buildValue) const;
    bool IsGalleryRewarded(int stage, int buildValue) const;

    void SetGalleryBoxObject(engine::GameObject* obj);
    void RefreshGalleryBoxObject();
    void CalcExistReward(int stage, int buildValue);

    // Slots of a stage: log2 of its Master goal.
    static int CalcStageBuild(int stage);
    // The slot of (stage, value); -1 when the pair has none.
    int SlotOf(int stage, int buildValue) const;

private:
    // The stored list of key, made exactly totalBuildCount long.
    std::vector<std::string> LoadList(const char* key) const;
};
