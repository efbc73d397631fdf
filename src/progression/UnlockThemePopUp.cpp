#include "progression/UnlockThemePopUp.h"

#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/MissionManager.h"
#include "progression/UnlockSlideIn.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(UnlockThemePopUp);

void UnlockThemePopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::UnlockThemePopUp;
    UIManager::Instance()->AddPopUpUI(UIManager::UnlockThemePopUp, this);
    gameObject()->SetActive(false);

    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    txtTitle = FindChild<engine::Text>("txt");
    if (engine::GameObject* bg = FindChild("BG"))
        panel_ = dynamic_cast<engine::RectTransform*>(bg->transform());
    OnClick("close", [this] { OnClick_Close(); });
}

void UnlockThemePopUp::SettingPopup() {
    // The slide-in is not to be cut short by the back key.
    UIManager::Instance()->bDisableBackKey = true;
    if (engine::Text* title = txtTitle.Get())
        title->text = LanguageManager::Instance()->GetMsg("unlock2");
    if (engine::RectTransform* rect = rectTransform.Get())
        unlock_slide::Start(
            *rect, panel_.Get(), kPositionY, [this](engine::Vector2 p) { MovePosition(p); },
            [this] { MovePositionComplete(); });
}

void UnlockThemePopUp::MovePosition(engine::Vector2 position) {
    if (engine::RectTransform* rect = rectTransform.Get()) rect->anchoredPosition = position;
}

void UnlockThemePopUp::MovePositionComplete() { UIManager::Instance()->bDisableBackKey = false; }

void UnlockThemePopUp::OnClick_Close() {
    UIManager* ui = UIManager::Instance();
    if (ui->CheckCurrentPopUpFocus(UIManager::UnlockThemePopUp)) ui->ClosePopupUI();
}

void UnlockThemePopUp::CloseCallback() {
    Invoke([this] { UnlockDelay(); }, kNextDelay);
    MissionManager* missions = MissionManager::Instance();
    missions->TimerCheck();
    missions->MissionNotice();
}

void UnlockThemePopUp::UnlockDelay() {
    UIManager* ui = UIManager::Instance();
    ui->OpenPopup(UIManager::StageSelect, true);
    ui->OpenPopup(UIManager::UnlockModePopUp, false);
}
