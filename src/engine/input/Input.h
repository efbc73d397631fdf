// What the player does, latched once per frame: the primary pointer, touches and keys.
// The platform backend feeds raw events; components read the frame's state. The first
// touch is the primary pointer too, so whatever reads the pointer works by touch.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key { None, Up, Down, Left, Right, Escape };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Backend side: the raw state now (pixels, x right, y up from the bottom-left).
    static void SetPointer(Vector2 position, bool down);
    static void SetKey(Key k, bool down);
    // Every finger on the screen, the first one first; empty when all are lifted.
    static void SetTouches(const std::vector<Vector2>& positions);
    // Called by the frame loop before components update: turns raw state into this frame's.
    static void Latch();
    static void Reset();

    // Component side.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
    static int touchCount();
    static Touch GetTouch(int index);
};

}  // namespace engine
