/*
 * Registers an announcement popup once, then on each opening slides it in from beyond the left
 * edge. SettingPopup blocks the back key, and the end of the slide releases it through
 * MovePositionComplete. The kind, title and resting height come from the derived class's
 * constructor.
 */
#include "progression/UnlockAnnouncement.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/MissionManager.h"
#include "text/LanguageManager.h"

void UnlockAnnouncement::Init() {
    // A repeated Init would register the popup and hook its close button again.
    if (bInit) return;
    bInit = true;
    PopupType = kind_;
    UIManager::Instance()->AddPopUpUI(kind_, this);
    gameObject()->SetActive(false);

    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    txtTitle = FindChild<engine::Text>("txt");
    if (engine::GameObject* bg = FindChild("BG"))
        panel_ = dynamic_cast<engine::RectTransform*>(bg->transform());
    OnClick("close", [this] { OnClick_Close(); });
}

void UnlockAnnouncement::SettingPopup() {
    // The slide-in is not to be cut short by the back key.
    UIManager::Instance()->bDisableBackKey = true;
    SetText(txtTitle, LanguageManager::Instance()->GetMsg(titleId_));
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    // A slide still running from an earlier opening is dropped.
    engine::Tween::Cancel(gameObject());
    const engine::Vector2 from = StartPosition(*rect, panel_.Get(), y_);
    // The popup is placed at once because the slide waits kSlideDelay; until then it would stand
    // where it was last left.
    MovePosition(from);
    engine::Tween::Value(gameObject(), from, engine::Vector2{0, y_}, 0)
        .SetSpeed(kSlideSpeed)
        .SetDelay(kSlideDelay)
        .OnUpdate([this](engine::Vector2 p) { MovePosition(p); })
        .OnComplete([this] { MovePositionComplete(); });
}

engine::Vector2 UnlockAnnouncement::StartPosition(const engine::RectTransform& popup,
                                                  const engine::RectTransform* panel, float y) {
    const float screenWidth = popup.rect().width;
    const float panelWidth = panel ? panel->rect().width : 0;
    // Half of both widths puts a centred panel's right edge on the screen's left edge. Widths 1080
    // and 900 give x = -990, which takes about 0.13 seconds at kSlideSpeed.
    return {-(screenWidth / 2 + panelWidth / 2), y};
}

void UnlockAnnouncement::MovePosition(engine::Vector2 position) {
    if (engine::RectTransform* rect = rectTransform.Get()) rect->anchoredPosition = position;
}

void UnlockAnnouncement::MovePositionComplete() { UIManager::Instance()->bDisableBackKey = false; }

void UnlockAnnouncement::OnClick_Close() {
    UIManager* ui = UIManager::Instance();
    // ClosePopupUI is not told which popup to close, so a tap that arrives while another popup has
    // the focus is ignored.
    if (ui->CheckCurrentPopUpFocus(kind_)) ui->ClosePopupUI();
}

void UnlockAnnouncement::RunMissionChecks() {
    MissionManager* missions = MissionManager::Instance();
    missions->TimerCheck();
    missions->MissionNotice();
}
