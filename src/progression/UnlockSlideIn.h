// The entrance the two announcement popups share: in from the left edge of the screen.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace unlock_slide {

constexpr float kDelaySeconds = 0.1f;
constexpr float kSpeed = 7500;  // canvas units per second

// Where the popup waits before it slides in: its panel just out of sight left of the screen.
// The screen's width is that of the popup's own rectangle, which stretches over the popup
// canvas: measured in canvas units like the position, so the panel starts hidden on any
// screen.
inline engine::Vector2 StartPosition(const engine::RectTransform& popup,
                                     const engine::RectTransform* panel, float y) {
    const float screenWidth = popup.rect().width;
    const float panelWidth = panel ? panel->rect().width : 0;
    return {-(screenWidth / 2 + panelWidth / 2), y};
}

// Puts the popup at its start and tweens it to (0, y), handing each step to `move` and
// calling `done` on arrival. A slide still running from an earlier opening is dropped.
inline void Start(engine::RectTransform& popup, const engine::RectTransform* panel, float y,
                  std::function<void(engine::Vector2)> move, std::function<void()> done) {
    engine::GameObject* owner = popup.gameObject();
    engine::Tween::Cancel(owner);
    const engine::Vector2 from = StartPosition(popup, panel, y);
    move(from);
    engine::Tween::Value(owner, from, engine::Vector2{0, y}, 0)
        .SetSpeed(kSpeed)
        .SetDelay(kDelaySeconds)
        .OnUpdate(std::move(move))
        .OnComplete(std::move(done));
}

}  // namespace unlock_slide
