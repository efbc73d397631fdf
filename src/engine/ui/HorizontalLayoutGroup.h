// Lines its active children up from left to right, each at its own size.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A bar of buttons that come and go (the lobby shows a button only once what it opens
// exists) must stay evenly spaced and centred whichever of them are shown. The group places
// its active children side by side inside its padding, `spacing` apart and at the sizes they
// have, and aligns the row, and each child across it, by childAlignment; inactive children
// leave no gap.
class HorizontalLayoutGroup : public Component, public LayoutController {
public:
    HorizontalLayoutGroup() { AddRole(kRoleLayoutController); }
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::MiddleCenter;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
