/*
 * Runs the pause menu over a board: it places the menu, shows and flips the three switches, and
 * asks before leaving or restarting. The mutes live in SoundManager and the number switch in
 * isHideNumber, backed by a stored preference; after a flip, RefreshMarks redraws the on and off
 * marks from those values. Home and restart only open a question and pass LeaveCallback or
 * RestartCallBack to it, so the board is given up after the player confirms.
 */
#include "app/PausePopUp.h"

#include <algorithm>

#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sound/SoundManager.h"

TILERISE_COMPONENT(PausePopUp);

namespace {

constexpr const char* kHideNumberKey = "HideNumber";
constexpr const char* kContinueDataKey = "ContinueData";

// How far a range must move to lie inside [low, high]; a range too long for it keeps its
// low end inside.
float IntoRange(float start, float length, float low, float high) {
    // For a range of 0 to 1000, a start of 900 with length 300 ends at 1200 and gives max(700, 0)
    // - 900 = -200. With length 1200 and start 50 it gives max(-200, 0) - 50 = -50, which puts the
    // low end at 0 and lets the far end stick out.
    if (start + length > high) return std::max(high - length, low) - start;
    if (start < low) return low - start;
    return 0;
}

}  // namespace

void PausePopUp::Init() {
    // Read at every opening: the switch must show what the next board will do.
    isHideNumber = engine::PlayerPrefs::GetString(kHideNumberKey) == "true";
    // The preference above is read before this guard so that it runs on later calls too; the
    // listeners below must be added only once.
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Pause;
    UIManager::Instance()->AddPopUpUI(UIManager::Pause, this);
    gameObject()->SetActive(false);

    // The cast gives null if the transform is not a RectTransform, and PlaceAtPauseButton then
    // leaves the menu where it is.
    mRect_Placement = dynamic_cast<engine::RectTransform*>(transform());
    mBtn_Back = FindChild<engine::Button>("btn_back");
    mBtn_Music = FindChild<engine::Button>("btn_music");
    mBtn_Sound = FindChild<engine::Button>("btn_sound");
    mBtn_Number = FindChild<engine::Button>("btn_number");
    mBtn_Home = FindChild<engine::Button>("btn_home");
    mBtn_Restart = FindChild<engine::Button>("btn_restart");
    mObj_Music_On = FindChild("btn_music/on");
    mObj_Music_Off = FindChild("btn_music/off");
    mObj_Effect_On = FindChild("btn_sound/on");
    mObj_Effect_Off = FindChild("btn_sound/off");
    mObj_Number_On = FindChild("btn_number/on");
    mObj_Number_Off = FindChild("btn_number/off");
    OnClick("btn_back", [this] { OnClick_Back(); });
    OnClick("btn_music", [this] { OnClick_Music(); });
    OnClick("btn_sound", [this] { OnClick_Sound(); });
    OnClick("btn_number", [this] { OnClick_Number(); });
    OnClick("btn_home", [this] { OnClick_Home(); });
    OnClick("btn_restart", [this] { OnClick_Restart(); });
}

void PausePopUp::SettingPopup() {
    // The lobby's settings switch the same mutes, so the marks are read again each time.
    RefreshMarks();
    PlaceAtPauseButton();
}

void PausePopUp::RefreshMarks() {
    const SoundManager* sound = SoundManager::Instance();
    Show(mObj_Music_On, !sound->bMusiceMute);
    Show(mObj_Music_Off, sound->bMusiceMute);
    Show(mObj_Effect_On, !sound->bEffectMute);
    Show(mObj_Effect_Off, sound->bEffectMute);
    Show(mObj_Number_On, !isHideNumber);
    Show(mObj_Number_Off, isHideNumber);
}

void PausePopUp::PlaceAtPauseButton() {
    engine::RectTransform* rect = mRect_Placement.Get();
    const MetroGame* board = SceneHandler::Instance()->metroGame();
    if (!rect || !board) return;
    // The position is set before the rectangle is measured, because the shift is worked out from
    // where the menu now stands. Setting it outright also discards the shift of an earlier
    // opening, so shifts do not add up.
    rect->set_position(board->PauseBtn_Pos());
    const engine::Rect on = rect->GetScreenRect();
    const engine::Rect safe = engine::Device::safeArea();
    const float dx = IntoRange(on.x, on.width, safe.x, safe.x + safe.width);
    const float dy = IntoRange(on.y, on.height, safe.y, safe.y + safe.height);
    if (dx != 0 || dy != 0) rect->set_position(rect->position() + engine::Vector3{dx, dy, 0});
}

void PausePopUp::OnClick_Back() { UIManager::Instance()->ClosePopupUI(); }

void PausePopUp::OnClick_Music() {
    // A press counts only while the pause menu has the focus, so it does nothing while a question
    // lies on top. The other switches, home and restart start with the same check.
    if (!UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Pause)) return;
    SoundManager* sound = SoundManager::Instance();
    sound->muteMusic(!sound->bMusiceMute);
    // The marks are read back from SoundManager, so they show the state it holds after the call.
    RefreshMarks();
}

void PausePopUp::OnClick_Sound() {
    if (!UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Pause)) return;
    SoundManager* sound = SoundManager::Instance();
    sound->muteEffect(!sound->bEffectMute);
    RefreshMarks();
}

void PausePopUp::OnClick_Number() {
    if (!UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Pause)) return;
    isHideNumber = !isHideNumber;
    // Without a board there is nothing to redraw, but the choice is still stored below.
    if (MetroGame* board = SceneHandler::Instance()->metroGame()) {
        if (isHideNumber)
            board->DisableNumber(true);
        else
            board->EnableNumber(true);
    }
    // Init compares the stored text with "true", so both places must keep to the same spelling.
    engine::PlayerPrefs::SetString(kHideNumberKey, isHideNumber ? "true" : "false");
    RefreshMarks();
}

void PausePopUp::OnClick_Home() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Pause)) return;
    ui->OpenMsgPopup_TwoBtn("Leave", [this] { LeaveCallback(); });
}

void PausePopUp::OnClick_Restart() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Pause)) return;
    ui->OpenMsgPopup_TwoBtn("Retry", [this] { RestartCallBack(); });
}

// The question has closed itself; the pause menu is on top again.
void PausePopUp::LeaveCallback() {
    // SceneHandler::FadeComplete also looks for this key when it decides whether to show the
    // banner.
    engine::PlayerPrefs::DeleteKey(kContinueDataKey);
    UIManager::Instance()->ClosePopupUI();
    SceneHandler* scenes = SceneHandler::Instance();
    // The board still exists at this point: LoadMain only starts the fade, and its coroutine
    // replaces the scene later.
    if (MetroGame* board = scenes->metroGame()) board->ReturnAllPoolingObj();
    scenes->LoadMain();
}

void PausePopUp::RestartCallBack() {
    if (MetroGame* board = SceneHandler::Instance()->metroGame()) board->tryAgain();
    UIManager::Instance()->ClosePopupUI();
}
