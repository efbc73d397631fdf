/*
 * Asks the player a yes-or-no question about reviewing the game: Init registers and hides the
 * popup, SettingPopup fills its labels in the current language, and the yes button leads to the
 * address in the settings.
 */
#include "services/ReviewPopUp.h"

#include "app/GameBoot.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Settings.h"
#include "engine/platform/Device.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(ReviewPopUp);

void ReviewPopUp::Init() {
    if (bInit) return;
    PopupType = UIManager::Review;
    UIManager::Instance()->AddPopUpUI(UIManager::Review, this);
    gameObject()->SetActive(false);

    txtTitle = FindChild<engine::Text>("Text/disc");
    txtOk = FindChild<engine::Text>("Button/OK/text");
    txtNO = FindChild<engine::Text>("Button/NO/text");
    OnClick("Button/OK", [this] { OnClickOk(); });
    OnClick("Button/NO", [this] { OnClickNo(); });
    bInit = true;
}

void ReviewPopUp::SettingPopup() {
    LanguageManager* text = LanguageManager::Instance();
    SetText(txtTitle, text->GetMsg("review"));
    SetText(txtOk, text->GetMsg("Yes"));
    SetText(txtNO, text->GetMsg("No"));
}

void ReviewPopUp::OnClickOk() {
    // Closed before leaving for the store page, so the question is gone when the player comes
    // back.
    UIManager::Instance()->ClosePopupUI();
    engine::Device::OpenURL(GameSettings().GetString("reviewUrl"));
}

void ReviewPopUp::OnClickNo() {
    UIManager* ui = UIManager::Instance();
    // Closes only while this popup has the focus; otherwise the call could close a different one.
    if (ui->CheckCurrentPopUpFocus(UIManager::Review)) ui->ClosePopupUI();
}
