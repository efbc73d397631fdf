/*
 * Runs the question popup of a stuck board and the ad card under its answers. Init finds the
 * widgets once, SettingPopup refills them at each opening, and Update then switches the ad's click
 * areas and lays out a native ad when AdmobManager flags one as loaded. nativeShown_ links the
 * two: once an ad is on the card, later openings leave the card alone. Both answers act only while
 * this popup has the focus.
 */
#include "services/WarningPopUp.h"

#include <string>
#include <utility>

#include "app/ResourceManager.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/ui/Sprite.h"
#include "progression/BoosterManager.h"
#include "progression/StageManager.h"
#include "services/AdmobManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(WarningPopUp);

namespace {

// A sprite of the whole texture, pivot in the middle, on an image of the ad's card.
bool ShowTexture(engine::Image* image, const std::shared_ptr<engine::Texture>& texture) {
    // False tells UpdateAd that the ad lacks this picture or the card lacks its image, and the
    // part is then not registered with the ad.
    if (!image || !texture) return false;
    image->set_sprite(engine::Sprite::FromTexture(texture, texture->name()));
    return true;
}

void Enable(engine::BoxCollider* collider) {
    if (collider) collider->set_enabled(true);
}

// Null comes out as null, so a widget missing from the popup is not dereferenced on the way to a
// Register call.
engine::GameObject* ObjectOf(engine::Component* c) { return c ? c->gameObject() : nullptr; }

}  // namespace

void WarningPopUp::Init() {
    if (bInit) return;
    PopupType = UIManager::Warning;
    UIManager::Instance()->AddPopUpUI(UIManager::Warning, this);
    gameObject()->SetActive(false);

    mText_Desc = FindChild<engine::Text>("Desc");
    mText_Continue = FindChild<engine::Text>("continue/button/Text");
    mText_GiveUp = FindChild<engine::Text>("giveup/button/Text");
    imgMain = FindChild<engine::Image>("AdGroup_Native/ImageTexture");
    imgIcon = FindChild<engine::Image>("AdGroup_Native/IconTexture");
    imgLogo = FindChild<engine::Image>("AdGroup_Native/AdChoicesLogoTexture");
    txtHeadLine = FindChild<engine::Text>("AdGroup_Native/HeadlineText");
    txtBody = FindChild<engine::Text>("AdGroup_Native/BodyText");
    txtAction = FindChild<engine::Text>("AdGroup_Native/go_button/CallToActionText");
    coliderMain = FindChild<engine::BoxCollider>("AdGroup_Native/ImageTexture");
    coliderIcon = FindChild<engine::BoxCollider>("AdGroup_Native/IconTexture");
    coliderLogo = FindChild<engine::BoxCollider>("AdGroup_Native/AdChoicesLogoTexture");
    coliderHeadLine = FindChild<engine::BoxCollider>("AdGroup_Native/HeadlineText");
    coliderBody = FindChild<engine::BoxCollider>("AdGroup_Native/BodyText");
    coliderAction = FindChild<engine::BoxCollider>("AdGroup_Native/go_button/CallToActionText");
    deliveryButtonObject = FindChild("AdGroup_Reward/button");
    OnClick("continue/button", [this] { OnClick_Continue(); });
    OnClick("giveup/button", [this] { OnClick_Giveup(); });
    // Closing counts as giving up: no button here dismisses the question without settling it.
    OnClick("close_button", [this] { OnClick_Giveup(); });
    OnClick("AdGroup_Reward/button", [this] { OnClickDelivery(); });
    PopUpBase::Init();
    // Set last, because Update and UpdateAd do nothing until the widgets above have been looked
    // up.
    bInit = true;
}

void WarningPopUp::SettingPopup() {
    LanguageLocalisation();
    Show(deliveryButtonObject, true);
    // Once an ad is laid out, the house content would overwrite pictures and texts that are
    // registered as the ad's.
    if (!nativeShown_) ShowHouseContent();
    UIManager::Instance()->bDisableBackKey = true;
    PopUpBase::SettingPopup();
}

void WarningPopUp::LanguageLocalisation() {
    LanguageManager* text = LanguageManager::Instance();
    SetText(mText_Desc, text->GetMsg("warning"));
    SetText(mText_Continue, text->GetMsg("useitem"));
    SetText(mText_GiveUp, text->GetMsg("giveup"));
    SetText(FindChild<engine::Text>("AdGroup_Native/AdBadge/Text"), text->GetMsg("AdLabel"));
}

void WarningPopUp::ShowHouseContent() {
    const StageManager* stages = StageManager::Instance();
    const ResourceManager* art = ResourceManager::Instance();
    // Stages count from 0 but the text keys from 1: iSelectStage 2 with iClearGoal 512 reads
    // "3_512" for the headline and "Mode3" for the body.
    const std::string stage = std::to_string(stages->iSelectStage + 1);
    if (engine::Image* image = imgMain.Get())
        image->set_sprite(art->GetThumbnailImage(stages->iSelectStage, false));
    if (engine::Image* icon = imgIcon.Get()) icon->set_sprite(art->GetCurrentStageMissionIcon());
    LanguageManager* text = LanguageManager::Instance();
    SetText(txtHeadLine, text->GetMsg(stage + "_" + std::to_string(stages->iClearGoal)));
    SetText(txtBody, text->GetMsg("Mode" + stage));
}

void WarningPopUp::CloseCallback() {
    // Undoes what SettingPopup did; the back key would otherwise stay dead after the question is
    // gone.
    UIManager::Instance()->bDisableBackKey = false;
    PopUpBase::CloseCallback();
}

void WarningPopUp::Update() {
    if (!bInit) return;
    // Off under a delivery popup, and under any other popup as well: a tap meant for the
    // popup on top must not count as a click on the ad below it.
    SetCollider(!AdmobManager::Instance()->isDeleveryEnabled &&
                UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Warning));
    UpdateAd();
}

void WarningPopUp::UpdateAd() {
    AdmobManager* ads = AdmobManager::Instance();
    engine::LocalAds::NativeAd* ad = ads->nativeAd.get();
    // An ad without a main picture leaves the flag set, so it is tested again next frame. Past
    // this line the flag is cleared, and the layout does not repeat until it is set again.
    if (!bInit || !ads->isLoadedNativeAd || !ad || ad->GetImageTextures().empty()) return;
    ads->isLoadedNativeAd = false;
    nativeShown_ = true;
    if (ShowTexture(imgMain.Get(), ad->GetImageTextures().front())) {
        Enable(coliderMain.Get());
        ad->RegisterImageGameObjects({ObjectOf(imgMain.Get())});
    }
    if (ShowTexture(imgIcon.Get(), ad->GetIconTexture())) {
        Enable(coliderIcon.Get());
        ad->RegisterIconImageGameObject(ObjectOf(imgIcon.Get()));
    }
    if (ShowTexture(imgLogo.Get(), ad->GetAdChoicesLogoTexture())) {
        Show(ObjectOf(imgLogo.Get()), true);
        Enable(coliderLogo.Get());
        ad->RegisterAdChoicesLogoGameObject(ObjectOf(imgLogo.Get()));
    }
    Enable(coliderHeadLine.Get());
    Enable(coliderBody.Get());
    Enable(coliderAction.Get());
    // An empty text leaves what the card showed before and is not registered; the same goes for
    // the body and the button's label.
    if (!ad->GetHeadlineText().empty()) {
        SetText(txtHeadLine.Get(), ad->GetHeadlineText());
        ad->RegisterHeadlineTextGameObject(ObjectOf(txtHeadLine.Get()));
    }
    if (!ad->GetBodyText().empty()) {
        SetText(txtBody.Get(), ad->GetBodyText());
        ad->RegisterBodyTextGameObject(ObjectOf(txtBody.Get()));
    }
    if (!ad->GetCallToActionText().empty()) {
        SetText(txtAction.Get(), ad->GetCallToActionText());
        Show(FindChild("AdGroup_Native/go_button"), true);
        ad->RegisterCallToActionGameObject(ObjectOf(txtAction.Get()));
    }
}

void WarningPopUp::SetCollider(bool isActive) {
    for (engine::BoxCollider* collider :
         {coliderMain.Get(), coliderIcon.Get(), coliderLogo.Get(), coliderHeadLine.Get(),
          coliderBody.Get(), coliderAction.Get()})
        if (collider) collider->set_enabled(isActive);
}

void WarningPopUp::OnClick_Continue() {
    UIManager* ui = UIManager::Instance();
    // A tap that comes while another popup is in front is dropped: ClosePopupUI is not told which
    // popup to close and could hit the wrong one.
    if (!ui->CheckCurrentPopUpFocus(UIManager::Warning)) return;
    if (MetroGame* board = SceneHandler::Instance()->metroGame())
        board->SetGameState(MetroGame::GameStates::waitingForBoost);
    ui->ClosePopupUI();
}

void WarningPopUp::OnClick_Giveup() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Warning)) return;
    BoosterManager::Instance()->SetBoostEnd();
    // The close comes before OpenPopup, while this popup still has the focus, so that it cannot
    // hit GameOver instead.
    ui->ClosePopupUI();
    if (MetroGame* board = SceneHandler::Instance()->metroGame())
        board->SetGameState(MetroGame::GameStates::over);
    ui->OpenPopup(UIManager::GameOver, true);
}

void WarningPopUp::OnClickDelivery() {
    AdmobManager* ads = AdmobManager::Instance();
    ads->rewardCallback = [this] { RewardDelivery(); };
    ads->ShowRewardAD();
}

void WarningPopUp::RewardDelivery() {
    UIManager::Instance()->OpenPopup(UIManager::Delivery, true);
    // Hidden at the payout and not at the click, so a video that ends without a reward leaves the
    // button for another try.
    Show(deliveryButtonObject.Get(), false);
}
