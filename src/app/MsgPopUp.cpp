/*
 * Fills one reusable dialog for each question or notice and runs the callback behind the pressed
 * button. Init binds the widgets and clicks once; after that, a SettingMsgPopUp call writes the
 * texts through Fill, picks the button group and replaces both callbacks. A press closes the popup
 * and then runs its callback through RunOnce, which empties the stored one.
 */
#include "app/MsgPopUp.h"

#include <utility>

#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(MsgPopUp);

namespace {

// Takes the callback out before running it: it may fill this popup again with a new one.
void RunOnce(std::function<void()>& callback) {
    std::function<void()> run = std::exchange(callback, nullptr);
    if (run) run();
}

}  // namespace

void MsgPopUp::Init() {
    // A second pass would add the click listeners again, and one press would then run its handler
    // twice.
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Msg;
    UIManager::Instance()->AddPopUpUI(UIManager::Msg, this);
    gameObject()->SetActive(false);

    mText_Msg = FindChild<engine::Text>("Text/disc");
    mText_Ok_OneBtn = FindChild<engine::Text>("Button/1_Button/OK/text");
    mText_Ok_TwoBtn = FindChild<engine::Text>("Button/2_Button/OK/text");
    mText_No_TwoBtn = FindChild<engine::Text>("Button/2_Button/Cancle/text");
    mButtonObj_One = FindChild("Button/1_Button");
    mButtonObj_Two = FindChild("Button/2_Button");
    Show(mButtonObj_One, false);
    Show(mButtonObj_Two, false);
    OnClick("Button/1_Button/OK", [this] { OnClickOK(); });
    OnClick("Button/2_Button/OK", [this] { OnClickOK(); });
    OnClick("Button/2_Button/Cancle", [this] { OnClilckClose(); });
}

void MsgPopUp::Fill(const std::string& _msgKey, bool twoButtons) {
    LanguageManager* text = LanguageManager::Instance();
    SetText(mText_Msg, text->GetMsg(_msgKey));
    const std::string yes = text->GetMsg("Yes");
    SetText(mText_Ok_OneBtn, yes);
    SetText(mText_Ok_TwoBtn, yes);
    SetText(mText_No_TwoBtn, text->GetMsg("No"));
    Show(mButtonObj_One, !twoButtons);
    Show(mButtonObj_Two, twoButtons);
}

void MsgPopUp::SettingMsgPopUp_OneBtn(const std::string& _msgKey) {
    Fill(_msgKey, false);
    // Drops callbacks left from an earlier question; otherwise OK on this notice would run them.
    mCallBack_OK = nullptr;
    mCallBack_Cancel = nullptr;
}

void MsgPopUp::SettingMsgPopUp_TwoBtn(const std::string& _msgKey, std::function<void()> _callBack) {
    // With a null cancel callback the No button just closes the dialog, as RunOnce skips an empty
    // function.
    SettingMsgPopUp_TwoBtn(_msgKey, std::move(_callBack), nullptr);
}

void MsgPopUp::SettingMsgPopUp_TwoBtn(const std::string& _msgKey, std::function<void()> _okCB,
                                      std::function<void()> _cancelCB) {
    Fill(_msgKey, true);
    mCallBack_OK = std::move(_okCB);
    mCallBack_Cancel = std::move(_cancelCB);
}

void MsgPopUp::OnClickOK() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Msg)) return;
    ui->ClosePopupUI();
    // The cancel callback is not touched here; it stays stored until the next SettingMsgPopUp call
    // replaces it.
    RunOnce(mCallBack_OK);
}

void MsgPopUp::OnClilckClose() {
    UIManager::Instance()->ClosePopupUI();
    RunOnce(mCallBack_Cancel);
}
