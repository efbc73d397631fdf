// What a pointer event handler is told about the press it takes part in.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position;                      // screen pixels now
    Vector2 pressPosition;                 // where the press began
    Vector2 delta;                         // movement since the last event of this press
    GameObject* pressRaycast = nullptr;    // the widget the press landed on
    GameObject* currentRaycast = nullptr;  // the widget under the pointer now
    bool dragging = false;
};

}  // namespace engine
