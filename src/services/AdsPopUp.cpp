/*
 * Offers the start boost in exchange for a rewarded video. Init registers the popup under
 * StartBoost, hides it and wires its two buttons. The ads button hands a payout to the ad manager,
 * and that payout raises isBoostStart on BoosterManager and closes the popup; the close button
 * only closes it.
 */
#include "services/AdsPopUp.h"

#include <string>

#include "app/ResourceManager.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "progression/BoosterManager.h"
#include "progression/StageManager.h"
#include "services/AdmobManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(AdsPopUp);

void AdsPopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::StartBoost;
    UIManager::Instance()->AddPopUpUI(UIManager::StartBoost, this);
    gameObject()->SetActive(false);
    OnClick("close_button", [this] { OnClickClose(); });
    OnClick("ads_button", [this] { OnClickAdsButton(); });
    imgItem = FindChild<engine::Image>("thumbnail");
    txtItemAmount = FindChild<engine::Text>("thumbnail/Text");
    txtContent = FindChild<engine::Text>("Desc");
    LanguageLocalisation();
    PopUpBase::Init();
}

void AdsPopUp::SettingPopup() {
    LanguageLocalisation();
    PopUpBase::SettingPopup();
}

void AdsPopUp::CloseCallback() { PopUpBase::CloseCallback(); }

void AdsPopUp::LanguageLocalisation() {
    // Integer half of the clear goal: a goal of 1024 shows 512.
    SetText(txtItemAmount.Get(), std::to_string(StageManager::Instance()->iClearGoal / 2));
    SetText(txtContent.Get(), LanguageManager::Instance()->GetMsg("StartAd"));
    if (engine::Image* item = imgItem.Get())
        item->set_sprite(ResourceManager::Instance()->GetBoostIconImage());
}

void AdsPopUp::OnClickClose() { UIManager::Instance()->ClosePopupUI(); }

void AdsPopUp::OnClickAdsButton() {
    AdmobManager* ads = AdmobManager::Instance();
    // Stored before the video is asked for, so that its reward finds this payout. The lambda
    // captures this popup, which must still exist when the payout runs.
    ads->rewardCallback = [this] { RewardCallback(); };
    ads->ShowRewardAD();
}

void AdsPopUp::RewardCallback() {
    BoosterManager::Instance()->isBoostStart = true;
    UIManager::Instance()->ClosePopupUI();
}
