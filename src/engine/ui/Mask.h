// Clips the widgets below to the rectangle of its own image.
#pragma once

#include "engine/core/Component.h"

namespace engine {

// Scroll views show their content through a window: everything below the mask is clipped to
// the mask's rectangle, when drawn and when pressed. The mask's own image is drawn (the
// window's frame) unless `showMaskGraphic` is off. Clipping is by the rectangle's screen
// bounds; the shape of the image's sprite does not cut.
class Mask : public Component {
public:
    bool showMaskGraphic = true;

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
