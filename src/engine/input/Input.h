// What the player does, latched once per frame: the primary pointer, touches and keys.
// The platform backend feeds raw events; components read the frame's state. The first
// touch is the primary pointer too, so whatever reads the pointer works by touch.
// While a full-screen overlay (an ad's screen, a platform sheet) holds input, the game reads
// no keys at all: only the overlay does, so nothing under it moves.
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
    // A desktop mouse's other ways to point: the right button (mouse button 1, which presses
    // no widget) and the wheel, in notches, positive away from the player.
    static void SetSecondaryButton(bool down);
    static void AddScroll(float notches);
    // Called by the frame loop before components update: turns raw state into this frame's.
    static void Latch();
    static void Reset();

    // Component side.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // The wheel's notches since the last frame.
    static float mouseScrollDelta();
    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
    static int touchCount();
    static Touch GetTouch(int index);

    // Overlays: each owner that covers the screen holds input from Begin to End. Keys stay
    // held from the game for the rest of the frame an overlay ends in, so the key that
    // closed it does nothing behind it as well.
    static void BeginOverlay(const void* owner);
    static void EndOverlay(const void* owner);
    static bool OverlayHoldsInput();
    // The overlay's own read of a key press, seen whether or not an overlay holds input.
    static bool GetOverlayKeyDown(Key k);
};

}  // namespace engine
