// The question of a stuck board: free it with a booster, or give up the game.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/render/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

// A full board without a merge is the moment a player is most willing to spend a booster,
// so the game asks instead of ending: continue hands the board to the booster buttons,
// give up (or the close button) ends it and shows the result. The back key stays off while
// the question is open, because closing it without an answer would leave a board that can
// neither move nor end. Below the answers sits the native ad's card, which shows the goal
// building of the level until the network's native ad fills it (once a run), and a delivery
// button that a rewarded video pays for, once per opening.
class WarningPopUp : public PopUpBase {
public:
    engine::Ref<engine::Text> mText_Desc;
    engine::Ref<engine::Text> mText_Continue;
    engine::Ref<engine::Text> mText_GiveUp;
    // The native ad's parts, and the click area on each that the ads SDK watches.
    engine::Ref<engine::Image> imgMain;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgLogo;
    engine::Ref<engine::Text> txtHeadLine;
    engine::Ref<engine::Text> txtBody;
    engine::Ref<engine::Text> txtAction;
    engine::Ref<engine::BoxCollider> coliderMain;
    engine::Ref<engine::BoxCollider> coliderIcon;
    engine::Ref<engine::BoxCollider> coliderLogo;
    engine::Ref<engine::BoxCollider> coliderHeadLine;
    engine::Ref<engine::BoxCollider> coliderBody;
    engine::Ref<engine::BoxCollider> coliderAction;
    engine::Ref<engine::GameObject> deliveryButtonObject;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;
    void Update() override;

    void OnClick_Continue();
    void OnClick_Giveup();
    void OnClickDelivery();
    // The rewarded video's payout: one delivery, and the button goes until the next opening.
    void RewardDelivery();
    // The click areas answer only while no delivery popup covers this popup.
    void SetCollider(bool isActive);
    // Lays out the native ad the first time the popup is open after it arrived.
    void UpdateAd();
    void LanguageLocalisation();

private:
    // The card's own content until a native ad fills it: the level's goal building.
    void ShowHouseContent();
    bool nativeShown_ = false;
};
