// The board's pause menu: the sound and number switches, retry and leave.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

// A game in progress has to stop somewhere without losing the board, and the switches a
// player reaches for in the middle of a game (sound, music, the numbers on the buildings)
// belong where the game stops. The menu is a column of round buttons standing on the pause
// button itself: its lowest button, resume, covers the pause button, so the menu reads as
// that button opening up. Retry and leave throw the board away, so both ask first.
class PausePopUp : public PopUpBase {
public:
    engine::Ref<engine::Button> mBtn_Back;
    engine::Ref<engine::Button> mBtn_Music;
    engine::Ref<engine::Button> mBtn_Sound;
    engine::Ref<engine::Button> mBtn_Number;
    engine::Ref<engine::Button> mBtn_Home;
    engine::Ref<engine::Button> mBtn_Restart;
    // The numbers on the buildings are hidden.
    bool isHideNumber = false;
    // The on and off looks of the three switches.
    engine::Ref<engine::GameObject> mObj_Music_On;
    engine::Ref<engine::GameObject> mObj_Music_Off;
    engine::Ref<engine::GameObject> mObj_Effect_On;
    engine::Ref<engine::GameObject> mObj_Effect_Off;
    engine::Ref<engine::GameObject> mObj_Number_On;
    engine::Ref<engine::GameObject> mObj_Number_Off;
    // The menu's own rectangle; its pivot is the centre of the resume button.
    engine::Ref<engine::RectTransform> mRect_Placement;

    void Init() override;
    void SettingPopup() override;

    void OnClick_Back();
    void OnClick_Music();
    void OnClick_Sound();
    void OnClick_Number();
    void OnClick_Home();
    void OnClick_Restart();
    void LeaveCallback();
    void RestartCallBack();

private:
    void RefreshMarks();
    // Puts the resume button on the board's pause button, then moves the whole menu back
    // onto the screen if the button sits too close to an edge for it.
    void PlaceAtPauseButton();
};
