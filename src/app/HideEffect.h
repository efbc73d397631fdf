// An effect that shows itself for a moment and goes away.
#pragma once

#include "engine/core/Component.h"

// Flashes such as the undo booster's are switched on by code and must go away by themselves,
// whoever started them; the object counts its own time down and switches itself off.
class HideEffect : public engine::Component {
public:
    // Seconds the effect stays visible.
    float mf_HideTime = 0.5f;
    // Seconds left; 0 when not counting.
    float mfHideTime = 0;
    // Shows itself whenever its object is switched on.
    bool bPlayOnAwake = false;

    void OnEnable() override;
    void Update() override;

    // Shows the effect for the full time again, even when it is already showing.
    void Show();
    // Hides it at once.
    void OffHideAni();

    void Properties(engine::PropertyVisitor& v) override;
};
