// The one invitation to rate the game in the app store.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// A player who has just cleared a level with a goal of 1024 has played long enough to have
// an opinion; the lobby asks once per installation, whatever the answer, since asking again
// would nag. Yes opens the store page (an address from the settings); no only closes.
class ReviewPopUp : public PopUpBase {
public:
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtOk;
    engine::Ref<engine::Text> txtNO;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override {}

    void OnClickOk();
    void OnClickNo();
};
