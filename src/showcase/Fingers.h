// The fingers on the screen this frame, and a desktop mouse standing in for them.
#pragma once

#include <vector>

#include "engine/core/Math.h"

// The showcase views are worked with fingers on a phone. On a desktop the held left button
// is one finger (it turns a building, it pans the screenshot view); the right button and the
// wheel come in separately (Input::GetMouseButton(1), Input::mouseScrollDelta()).
namespace showcase {

// Positions of the touches in order, or the pointer while the left button is held and no
// finger is down.
std::vector<engine::Vector2> CurrentFingers();

}  // namespace showcase
