// Fades and switches off a whole branch of the interface at once.
#pragma once

#include "engine/core/Component.h"

namespace engine {

// Popups fade in and out as one piece, and a panel that is shown but must not be pressed
// (during a transition, or while locked) is switched off here instead of widget by widget:
// the alpha multiplies into every widget below, `interactable` false makes every button
// below inert, and `blocksRaycasts` false lets presses fall through to what lies behind.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
