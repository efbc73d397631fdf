// The quit question of the lobby.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The back key in the lobby asks before leaving the app; confirming quits at once.
class ExitPopUp : public PopUpBase {
public:
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtOk;
    engine::Ref<engine::Text> txtNo;

    void Init() override;
    void SettingPopup() override;
    void OnClickOK();
    void OnClickClose();
};
