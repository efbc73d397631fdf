// The board's notice that a booster cannot be used now.
#pragma once

#include <string>

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// A small notice over the board, opened without dimming so the board stays in view; a
// press anywhere on it dismisses it. Its message depends on the booster being aimed.
class MsgInGamePopUp : public PopUpBase {
public:
    engine::Ref<engine::Text> txtMessage;

    void Init() override;
    void SettingPopup() override;
    void OnClilckClose();

    // The message id for the board's booster number (1-4); "warning" for anything else.
    static std::string MessageIdFor(int currentBoost);
};
