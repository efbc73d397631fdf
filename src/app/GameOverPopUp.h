// The result of a lost game: its score, the stage's best, and the way home or into a new try.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

// Once the player gives up on a stuck board the game is over for good: the saved board is
// deleted so the lobby cannot offer it again, and the back key stays off while the result
// shows, so the only ways on are home, a new try or a photograph of the city as it ended.
class GameOverPopUp : public PopUpBase {
public:
    engine::Ref<engine::Text> mText_Best;
    engine::Ref<engine::Text> mText_Score;
    engine::Ref<engine::Text> mText_Gameover;
    engine::Ref<engine::Text> mValue_Score;
    // The stage's best score beside its label.
    engine::Ref<engine::Text> mValue_Best;
    engine::Ref<engine::GameObject> mBtn_ScreenShot;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;

    void OnClick_Home();
    void OnClick_Restart();
    void OnClick_ScreenShot();
};
