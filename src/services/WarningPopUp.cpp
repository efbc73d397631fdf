#include "services/WarningPopUp.h"

#include <string>
#include <utility>

#include "app/ResourceManager.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "progression/BoosterManager.h"
#include "progression/StageManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(WarningPopUp);

// The ad manager has no rewarded video yet, so nothing can pay for a delivery.
bool WarningPopUp::DeliveryOffered() { return false; }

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
    OnClick("close_button", [this] { OnClick_Giveup(); });
    PopUpBase::Init();
    bInit = true;
}

void WarningPopUp::SettingPopup() {
    LanguageLocalisation();
    Show(deliveryButtonObject, DeliveryOffered());
    ShowHouseContent();
    UIManager::Instance()->bDisableBackKey = true;
    PopUpBase::SettingPopup();
}

void WarningPopUp::LanguageLocalisation() {
    LanguageManager* text = LanguageManager::Instance();
    SetText(mText_Desc, text->GetMsg("warning"));
    SetText(mText_Continue, text->GetMsg("useitem"));
    SetText(mText_GiveUp, text->GetMsg("giveup"));
}

void WarningPopUp::ShowHouseContent() {
    const StageManager* stages = StageManager::Instance();
    const ResourceManager* art = ResourceManager::Instance();
    const std::string stage = std::to_string(stages->iSelectStage + 1);
    if (engine::Image* image = imgMain.Get())
        image->set_sprite(art->GetThumbnailImage(stages->iSelectStage, false));
    if (engine::Image* icon = imgIcon.Get()) icon->set_sprite(art->GetCurrentStageMissionIcon());
    LanguageManager* text = LanguageManager::Instance();
    SetText(txtHeadLine, text->GetMsg(stage + "_" + std::to_string(stages->iClearGoal)));
    SetText(txtBody, text->GetMsg("Mode" + stage));
}

void WarningPopUp::CloseCallback() {
    UIManager::Instance()->bDisableBackKey = false;
    PopUpBase::CloseCallback();
}

void WarningPopUp::Update() {
    if (!bInit) return;
    SetCollider(UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Warning));
}

void WarningPopUp::SetCollider(bool isActive) {
    for (engine::BoxCollider* collider :
         {coliderMain.Get(), coliderIcon.Get(), coliderLogo.Get(), coliderHeadLine.Get(),
          coliderBody.Get(), coliderAction.Get()})
        if (collider) collider->set_enabled(isActive);
}

void WarningPopUp::OnClick_Continue() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Warning)) return;
    if (MetroGame* board = SceneHandler::Instance()->metroGame())
        board->SetGameState(MetroGame::GameStates::waitingForBoost);
    ui->ClosePopupUI();
}

void WarningPopUp::OnClick_Giveup() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Warning)) return;
    BoosterManager::Instance()->SetBoostEnd();
    ui->ClosePopupUI();
    if (MetroGame* board = SceneHandler::Instance()->metroGame())
        board->SetGameState(MetroGame::GameStates::over);
    ui->OpenPopup(UIManager::GameOver, true);
}
