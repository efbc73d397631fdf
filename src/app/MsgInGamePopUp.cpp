/*
 * Shows a warning that fits the board's current booster. At each opening SettingPopup reads
 * currentBoost from the board and MessageIdFor turns it into a message id. A press on the image
 * closes the popup.
 */
#include "app/MsgInGamePopUp.h"

#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(MsgInGamePopUp);

void MsgInGamePopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::MsgInGame;
    UIManager::Instance()->AddPopUpUI(UIManager::MsgInGame, this);
    gameObject()->SetActive(false);

    txtMessage = FindChild<engine::Text>("Text");
    OnClick("Image", [this] { OnClilckClose(); });
}

std::string MsgInGamePopUp::MessageIdFor(int currentBoost) {
    // 3 gives "warning_boost3"; 5 gives "warning", and so does the 0 that SettingPopup passes when
    // there is no board.
    if (currentBoost >= 1 && currentBoost <= 4)
        return "warning_boost" + std::to_string(currentBoost);
    return "warning";
}

void MsgInGamePopUp::SettingPopup() {
    const MetroGame* board = SceneHandler::Instance()->metroGame();
    if (engine::Text* text = txtMessage.Get())
        text->text =
            LanguageManager::Instance()->GetMsg(MessageIdFor(board ? board->currentBoost : 0));
}

void MsgInGamePopUp::OnClilckClose() {
    UIManager* ui = UIManager::Instance();
    // ClosePopupUI is not told which popup to close, so the focus check keeps this press from
    // closing another one.
    if (ui->CheckCurrentPopUpFocus(UIManager::MsgInGame)) ui->ClosePopupUI();
}
