// The start booster: a rewarded video turns one starting tile into half the level's goal.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A new game is the moment a head start is worth a video: the popup shows the building the
// player would start with (half the goal, so the climb to the goal is a short one) and its
// value. Watching pays through the ad manager's rewarded call; the board places the building
// on its next frame. Closing leaves the starting tiles as they are.
class AdsPopUp : public PopUpBase {
public:
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Text> txtItemAmount;
    engine::Ref<engine::Text> txtContent;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;

    void OnClickClose();
    void OnClickAdsButton();
    // The payout: the board's next frame places the building.
    void RewardCallback();
    void LanguageLocalisation();
};
