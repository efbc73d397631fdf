// The start-up screen's controller.
#pragma once

#include <string>

#include "app/SceneBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The title is where the run begins: it brings up the ads and the title music, shows the
// version, and turns the first press anywhere on the screen into the trip to the lobby.
// Only the first press counts, however fast the player taps while the lobby loads. A
// newcomer sees nothing to press, so a hint under the name pulses softly, in the player's
// language, until the press has been taken; then it fades away, as the answer to the tap.
class TitleScene : public SceneBase {
public:
    static constexpr float TITLE_DELAY_TIME = 1.0f;
    // The hint's message id, and how long it takes to fade once the press is taken.
    static constexpr const char* kHintMessageId = "TapToStart";
    static constexpr float kHintFadeSeconds = 0.3f;

    // The title canvas, named in the scene file by its path.
    engine::Ref<engine::GameObject> canvas;
    bool isStartLoading = false;

    void OnCreate() override;
    void Update() override;
    // Only fades the screen to black; the button made in OnCreate is what loads the lobby.
    void OnClickNextBtn();

    void Properties(engine::PropertyVisitor& v) override;

private:
    void OnClickStart();
    void ShowHint(engine::GameObject* root);
    void FadeHint();
    // The city is seen as the board is: the same camera size for the screen's shape, kept
    // when a window changes shape.
    void FitCamera();

    std::string canvasPath_ = "Canvas";
    // Seconds from faint to full and back again, and the faintest alpha (scene settings).
    float hintPulseSeconds_ = 1.6f;
    float hintFaintAlpha_ = 0.3f;
    engine::Ref<engine::GameObject> hint_;
    int cameraFitWidth_ = 0, cameraFitHeight_ = 0;
};
