/*
 * Closing this popup schedules, after kNextDelay, the level select and then the level banner,
 * which expects it underneath.
 */
#include "progression/UnlockThemePopUp.h"

#include "engine/core/ComponentRegistry.h"

TILERISE_COMPONENT(UnlockThemePopUp);

void UnlockThemePopUp::CloseCallback() {
    Invoke([this] { UnlockDelay(); }, kNextDelay);
    RunMissionChecks();
}

void UnlockThemePopUp::UnlockDelay() {
    UIManager* ui = UIManager::Instance();
    ui->OpenPopup(UIManager::StageSelect, true);
    ui->OpenPopup(UIManager::UnlockModePopUp, false);
}
