// The result of a cleared level: the goal building, the score and the stage's best.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

// The clear's camera flight and the building's presentation end here, with the building
// the player raised shown by picture and name. The level is over, so the saved board goes
// when the player leaves, and the back key stays off until a button is pressed: the clear
// must not be dismissed by accident into a board that has nothing more to play.
class VictoryPopUp : public PopUpBase {
public:
    static constexpr float kGlowTurnSeconds = 12.0f;

    engine::Ref<engine::Text> mText_Title;
    engine::Ref<engine::Text> mText_Best;
    engine::Ref<engine::Text> mText_Score;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Text> mText_Best_Score;
    engine::Ref<engine::Image> mImg_Thumb;
    // The stage's best score beside its label.
    engine::Ref<engine::Text> mValue_Best;
    engine::Ref<engine::GameObject> mObj_Glow;
    engine::Ref<engine::GameObject> mBtn_Screenshot;

    void Init() override;
    void SettingPopup() override;

    void OnClick_Home();
    void OnClick_Screenshot();
};
