// The special missions: three buildings to make in given stages, each for a booster reward.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"

class MissionElement;

namespace engine {
class Text;
}

// Filled from the stored missions every time it opens; taking a reward refills that entry
// at once with the mission's next stage and its rest.
class MissionPopUp : public PopUpBase {
public:
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<MissionElement> missionElement1;
    engine::Ref<MissionElement> missionElement2;
    engine::Ref<MissionElement> missionElement3;
    engine::Ref<engine::GameObject> mission3Obj;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override {}

    // The reward of mission index + 1 (0-2).
    void ItemReceive(int index);

private:
    MissionElement* Element(int index) const;
    // Fills entry index from the stored mission.
    void Fill(int index);
};
