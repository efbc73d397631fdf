// The announcement of a newly opened stage, over the lobby.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// A new stage is the biggest news a clear can bring, so it gets its own announcement in the
// middle of the lobby while the stage's picture is revealed behind it. Closing it announces
// the stage's first level the way every new level is announced, with the level select of the
// new stage and the level banner.
class UnlockThemePopUp : public PopUpBase {
public:
    static constexpr float kPositionY = 0;
    // Seconds between closing and the level announcement.
    static constexpr float kNextDelay = 0.1f;

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Text> txtTitle;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;

    void MovePosition(engine::Vector2 position);
    void MovePositionComplete();
    void OnClick_Close();
    // Opens the level select of the new stage with the level banner above it.
    void UnlockDelay();

private:
    engine::Ref<engine::RectTransform> panel_;
};
