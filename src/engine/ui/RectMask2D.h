// Clips the widgets below to its rectangle, without an image of its own.
#pragma once

#include "engine/core/Component.h"

namespace engine {

// The cheap mask of a rectangular viewport: no graphic needed, the children are clipped to
// this object's rectangle on screen, when drawn and when pressed.
class RectMask2D : public Component {};

}  // namespace engine
