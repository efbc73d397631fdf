#include "progression/UnlockModePopUp.h"

#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/MissionManager.h"
#include "progression/StageManager.h"
#include "progression/UnlockSlideIn.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(UnlockModePopUp);

void UnlockModePopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::UnlockModePopUp;
    UIManager::Instance()->AddPopUpUI(UIManager::UnlockModePopUp, this);
    gameObject()->SetActive(false);

    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    txtTitle = FindChild<engine::Text>("txt");
    if (engine::GameObject* bg = FindChild("BG"))
        panel_ = dynamic_cast<engine::RectTransform*>(bg->transform());
    OnClick("close", [this] { OnClick_Close(); });
}

void UnlockModePopUp::SettingPopup() {
    // The slide-in is not to be cut short by the back key.
    UIManager::Instance()->bDisableBackKey = true;
    if (engine::Text* title = txtTitle.Get())
        title->text = LanguageManager::Instance()->GetMsg("unlock1");
    if (engine::RectTransform* rect = rectTransform.Get())
        unlock_slide::Start(
            *rect, panel_.Get(), kPositionY, [this](engine::Vector2 p) { MovePosition(p); },
            [this] { MovePositionComplete(); });
}

void UnlockModePopUp::MovePosition(engine::Vector2 position) {
    if (engine::RectTransform* rect = rectTransform.Get()) rect->anchoredPosition = position;
}

void UnlockModePopUp::MovePositionComplete() { UIManager::Instance()->bDisableBackKey = false; }

void UnlockModePopUp::OnClick_Close() {
    UIManager* ui = UIManager::Instance();
    if (ui->CheckCurrentPopUpFocus(UIManager::UnlockModePopUp)) ui->ClosePopupUI();
}

void UnlockModePopUp::CloseCallback() {
    // The level select below was opened for this announcement and goes with it; any other
    // popup below is left alone.
    UIManager* ui = UIManager::Instance();
    if (ui->CheckCurrentPopUpFocus(UIManager::StageSelect)) ui->ClosePopupUI();
    Invoke([this] { UnlockCheck(); }, kNextDelay);
    MissionManager* missions = MissionManager::Instance();
    missions->TimerCheck();
    missions->MissionNotice();
}

void UnlockModePopUp::UnlockCheck() {
    StageManager* stages = StageManager::Instance();
    ++stages->UnlockCheckIndex;
    if (!stages->CheckUnlockMode())
        stages->ResetUnlockMode();
    else
        stages->bUnlockProgress = false;
}
