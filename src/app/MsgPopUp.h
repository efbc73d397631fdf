// The message dialog with one or two buttons.
#pragma once

#include <functional>
#include <string>

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// Confirmations and notices across the game share one dialog: a message and either one
// button or a confirm/cancel pair, with a callback for each. Its callbacks run only when
// their button is pressed, after the dialog has closed, so a callback may open the next
// dialog on a clean stack; closing it with the back key runs neither.
class MsgPopUp : public PopUpBase {
public:
    engine::Ref<engine::Text> mText_Msg;
    engine::Ref<engine::Text> mText_Ok_OneBtn;
    engine::Ref<engine::Text> mText_Ok_TwoBtn;
    engine::Ref<engine::Text> mText_No_TwoBtn;
    std::function<void()> mCallBack_OK;
    std::function<void()> mCallBack_Cancel;
    engine::Ref<engine::GameObject> mButtonObj_One;
    engine::Ref<engine::GameObject> mButtonObj_Two;

    void Init() override;

    void SettingMsgPopUp_OneBtn(const std::string& _msgKey);
    void SettingMsgPopUp_TwoBtn(const std::string& _msgKey, std::function<void()> _callBack);
    void SettingMsgPopUp_TwoBtn(const std::string& _msgKey, std::function<void()> _okCB,
                                std::function<void()> _cancelCB);

    void OnClickOK();
    void OnClilckClose();

private:
    // The message and the labels of both groups, and which group shows.
    void Fill(const std::string& _msgKey, bool twoButtons);
};
