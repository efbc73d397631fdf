// One of the lobby's seven dots under the stage cards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// A dot is both a marker and a shortcut: the lobby colours the dot of the stage it shows, and
// a tap on any dot moves the strip straight to that dot's stage. The lobby tells each dot its
// stage when it sets up; the dot itself only knows how to ask for it.
class StageSelector : public engine::Component {
public:
    // The stage (0-6) this dot selects.
    int mIndex = 0;
    // The dot's own image, which the lobby colours.
    engine::Ref<engine::Image> mImage;

    void Awake() override;
    // Asks the lobby to show stage mIndex.
    void OnClick();
};
