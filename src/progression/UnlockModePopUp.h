// The banner that announces a newly opened level, over the level select of its stage.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// Each level a clear opens is announced in the lobby on its own: the level select of its
// stage opens with the new level lit, and this banner slides in below it. Closing the banner
// closes the level select with it and moves the lobby on to the next opening, or ends the
// announcements after the last one.
class UnlockModePopUp : public PopUpBase {
public:
    // Where the banner stands, below the centre of the screen.
    static constexpr float kPositionY = -700;
    // Seconds between closing and the next opening.
    static constexpr float kNextDelay = 0.1f;

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Text> txtTitle;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;

    void MovePosition(engine::Vector2 position);
    void MovePositionComplete();
    void OnClick_Close();
    // The lobby moves on to the next opening, or the announcements end.
    void UnlockCheck();

private:
    engine::Ref<engine::RectTransform> panel_;
};
