#include "app/LoadingPopUp.h"

#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"

TILERISE_COMPONENT(LoadingPopUp);

void LoadingPopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Loading;
    UIManager::Instance()->AddPopUpUI(UIManager::Loading, this);
    gameObject()->SetActive(false);

    rotationImg = FindChild("Image");
}

void LoadingPopUp::SettingPopup() {
    engine::GameObject* spinner = rotationImg.Get();
    if (!spinner) return;
    // The turn of an earlier opening never ends; a second one on top would double the speed.
    engine::Tween::Cancel(spinner);
    engine::Tween::RotateAdd(spinner, {0, 0, -360}, kTurnSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);
}
