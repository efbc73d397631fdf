// What the two announcements of a clear's openings share: the title, the slide in from the
// left edge with the back key held until it has arrived, and the close button.
#pragma once

#include "app/PopUpBase.h"
#include "app/UIManager.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// A new stage and a new level are announced the same way, one after the other, so the
// entrance lives here once; each announcement says what its closing leads to.
class UnlockAnnouncement : public PopUpBase {
public:
    // Seconds between closing and what comes next.
    static constexpr float kNextDelay = 0.1f;
    static constexpr float kSlideDelay = 0.1f;
    static constexpr float kSlideSpeed = 7500;  // canvas units per second

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Text> txtTitle;

    void Init() override;
    void SettingPopup() override;

    void MovePosition(engine::Vector2 position);
    void MovePositionComplete();
    void OnClick_Close();

    // Where the popup waits before it slides in: its panel just out of sight left of the
    // screen. The screen's width is that of the popup's own rectangle, which stretches over the
    // popup canvas, so it is measured in canvas units like the position and the panel starts
    // hidden on any screen.
    static engine::Vector2 StartPosition(const engine::RectTransform& popup,
                                         const engine::RectTransform* panel, float y);

protected:
    UnlockAnnouncement(UIManager::ePopupType kind, const char* titleId, float y)
        : kind_(kind), titleId_(titleId), y_(y) {}
    // The mission timers and their notice, which every announcement runs as it closes.
    static void RunMissionChecks();

private:
    UIManager::ePopupType kind_;
    const char* titleId_;
    float y_;
    engine::Ref<engine::RectTransform> panel_;
};
