/*
 * Runs the shop popup, whose one offer is a delivery paid for with a rewarded video. Opening it
 * switches to the store music and, on the board, hides the banner; CloseCallback undoes both. The
 * reward button leaves a payout with the ad manager, which opens the Delivery popup once the video
 * has been earned.
 */
#include "services/ShopPopUp.h"

#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "services/AdmobManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(ShopPopUp);

namespace {
// Used on opening and on closing alike, so that a banner hidden for the shop is shown again.
bool OnTheBoard() { return SceneHandler::Instance()->metroGame() != nullptr; }
}  // namespace

void ShopPopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Shop;
    UIManager::Instance()->AddPopUpUI(UIManager::Shop, this);
    gameObject()->SetActive(false);
    OnClick("Top/topBG/close_button", [this] { OnClick_Close(); });
    OnClick("Top/topBG/reward_ad", [this] { OnClickDelivery(); });
}

void ShopPopUp::SettingPopup() {
    // The template's own labels, in the current language.
    LanguageManager* text = LanguageManager::Instance();
    SetText(FindChild<engine::Text>("Top/topBG/title"), text->GetMsg("AdShop"));
    SetText(FindChild<engine::Text>("Top/topBG/reward_ad/Text"), text->GetMsg("AdShopFree"));
    if (OnTheBoard()) AdmobManager::Instance()->HideBannerAD();
    SoundManager::Instance()->PlayMusic(SoundManager::BGM_Store, true, 1);
}

void ShopPopUp::CloseCallback() {
    SoundManager* sound = SoundManager::Instance();
    // The active scene's name decides which music replaces the store's.
    if (engine::SceneManager::GetActiveScene()->name() == "game")
        sound->PlayMusicGame();
    else
        sound->PlayTitleMusic();
    if (OnTheBoard()) AdmobManager::Instance()->ShowBannerAD();
}

void ShopPopUp::OnClick_Close() { UIManager::Instance()->ClosePopupUI(); }

void ShopPopUp::OnClickDelivery() {
    AdmobManager* ads = AdmobManager::Instance();
    // Set before the video is requested. It captures nothing, so it does not depend on this popup
    // still being open.
    ads->rewardCallback = [] { UIManager::Instance()->OpenPopup(UIManager::Delivery, true); };
    ads->ShowRewardAD();
}
