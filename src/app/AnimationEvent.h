// The mission button's little turn in the lobby, and what happens when it ends.
#pragma once

#include "engine/core/Component.h"

// The first time the lobby shows the mission button after missions have opened, the
// button should draw the eye with a flash once it has settled. The button gives a short
// wiggle whenever it appears; the end of that turn is the moment the flash plays, and only
// the first time: the flag that missions have just opened is cleared as the flash starts.
class AnimationEvent : public engine::Component {
public:
    // How far the button turns each way, in degrees, and how long the whole wiggle takes.
    float angle = 14;
    float duration = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
    // The end of the wiggle.
    void OnCompleteRotation();

    void Properties(engine::PropertyVisitor& v) override;

private:
    // One swing of the wiggle: step 0 out, 1 across, 2 back; then the end.
    void Swing(int step);
};
