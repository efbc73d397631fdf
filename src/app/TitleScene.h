// The start-up screen's controller.
#pragma once

#include <string>

#include "app/SceneBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The title is where the run begins: it brings up the ads and the title music, shows the
// version, and turns the first press anywhere on the screen into the trip to the lobby.
// Only the first press counts, however fast the player taps while the lobby loads.
class TitleScene : public SceneBase {
public:
    static constexpr float TITLE_DELAY_TIME = 1.0f;

    // The title canvas, named in the scene file by its path.
    engine::Ref<engine::GameObject> canvas;
    bool isStartLoading = false;

    void OnCreate() override;
    // Only fades the screen to black; the button made in OnCreate is what loads the lobby.
    void OnClickNextBtn();

    void Properties(engine::PropertyVisitor& v) override;

private:
    void OnClickStart();

    std::string canvasPath_ = "Canvas";
};
