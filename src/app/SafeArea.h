// Fits a panel vertically into the part of the screen nothing covers.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

// Phones with notches, rounded corners and system bars leave only part of the screen for
// the interface. When its object is created, the panel's vertical anchors are set to the
// safe area's bottom and top as fractions of the screen height; its horizontal anchors
// stay. It is applied once: later changes of the safe area are not followed.
class SafeArea : public engine::Component {
public:
    engine::RectTransform* rt = nullptr;

    void Awake() override;
};
