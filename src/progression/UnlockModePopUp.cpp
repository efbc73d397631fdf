#include "progression/UnlockModePopUp.h"

#include "engine/core/ComponentRegistry.h"
#include "progression/StageManager.h"

TILERISE_COMPONENT(UnlockModePopUp);

void UnlockModePopUp::CloseCallback() {
    // The level select below was opened for this announcement and goes with it; any other
    // popup below is left alone.
    UIManager* ui = UIManager::Instance();
    if (ui->CheckCurrentPopUpFocus(UIManager::StageSelect)) ui->ClosePopupUI();
    Invoke([this] { UnlockCheck(); }, kNextDelay);
    RunMissionChecks();
}

void UnlockModePopUp::UnlockCheck() {
    StageManager* stages = StageManager::Instance();
    ++stages->UnlockCheckIndex;
    if (!stages->CheckUnlockMode())
        stages->ResetUnlockMode();
    else
        stages->bUnlockProgress = false;
}
