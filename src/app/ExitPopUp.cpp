/*
 * Asks a yes/no question and either quits the application or closes the popup. Init registers it
 * with UIManager, finds the labels and wires both buttons, once. PopUpBase::Open calls
 * SettingPopup at each opening, so the words are fetched again from LanguageManager every time.
 */
#include "app/ExitPopUp.h"

#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(ExitPopUp);

void ExitPopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Exit;
    UIManager::Instance()->AddPopUpUI(UIManager::Exit, this);
    gameObject()->SetActive(false);

    txtTitle = FindChild<engine::Text>("Text/disc");
    txtOk = FindChild<engine::Text>("Button/OK/text");
    txtNo = FindChild<engine::Text>("Button/Cancle/text");
    OnClick("Button/OK", [this] { OnClickOK(); });
    OnClick("Button/Cancle", [this] { OnClickClose(); });
}

void ExitPopUp::SettingPopup() {
    LanguageManager* text = LanguageManager::Instance();
    if (txtTitle) txtTitle->text = text->GetMsg("Quit");
    if (txtOk) txtOk->text = text->GetMsg("Yes");
    if (txtNo) txtNo->text = text->GetMsg("No");
}

void ExitPopUp::OnClickOK() { engine::Application::Quit(); }

void ExitPopUp::OnClickClose() { UIManager::Instance()->ClosePopupUI(); }
