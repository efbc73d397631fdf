// Routes the primary pointer to the interface: presses, clicks and drags.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// One pointer, one interface spread over many canvases: a press goes to the top-most raycast
// target under it (highest sorting order, then the one drawn last), and from there to the
// nearest handler up its parents. A press and a release on the same handler's widget click
// it; a press that moves pixelDragThreshold pixels (at the reference scale) becomes a drag for
// the nearest drag handler, which cancels the click. The board and other world input ask
// IsPointerOverUI so that a press on the interface is never also a press on the board.
//
// It runs in the frame loop after the components' Update, so handlers run in the same frame
// as the input that caused them, before LateUpdate.
class EventSystem {
public:
    static inline float pixelDragThreshold = 10;

    // Whether the pointer (or the point) is over a raycast target of the interface.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Vector2 screenPoint);
    // The top-most raycast target at the point; nullptr when the interface has none there.
    static GameObject* RaycastTop(Vector2 screenPoint);
    // The object holding the current press (its down or click handler); nullptr when none.
    static GameObject* pressedObject();
    static bool isDragging();
    // Forgets the press in progress.
    static void Reset();
};

}  // namespace engine
