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
// building of the level until an ad fills it, and the place of a delivery button that stays
// hidden while no rewarded video can pay for one.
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
    // The click areas answer only while nothing covers this popup.
    void SetCollider(bool isActive);
    void LanguageLocalisation();

    // Whether a rewarded video can pay for a delivery; its button shows only then.
    static bool DeliveryOffered();

private:
    // The card's own content: the level's goal building, by picture and name.
    void ShowHouseContent();
};
