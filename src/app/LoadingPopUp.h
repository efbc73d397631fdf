// The waiting spinner shown while a server request runs.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Tells the player that something is on its way and keeps presses off the screen behind
// it. It has no button: whoever opened it closes it when the answer is in.
class LoadingPopUp : public PopUpBase {
public:
    static constexpr float kTurnSeconds = 5.0f;

    engine::Ref<engine::GameObject> rotationImg;

    void Init() override;
    void SettingPopup() override;
};
