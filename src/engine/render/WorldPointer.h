// Where 3D objects are on the screen, and which one a screen point lands on.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class GameObject;

// The headless driver's `tap` presses on an object's place on screen and names what the
// press landed on; for the 3D board that is a collider seen through a camera. These are
// the answers the pointer hooks of ScreenPoint.h get for 3D objects; they are installed
// once, when the engine starts, and see only cameras that draw to the screen.
class WorldPointer {
public:
    // The camera that shows obj: the first enabled screen camera, from the highest depth
    // down, whose culling mask holds obj's layer.
    static Camera* CameraShowing(const GameObject* obj);
    // The centre of obj's box collider on screen through that camera; nullopt without a
    // collider or a camera, or when the centre lies outside that camera's view.
    static std::optional<Vector2> ScreenPointOf(GameObject* obj);
    // The nearest collider under point, asking the screen cameras from the highest depth
    // down (each within its viewport and culling mask); null when none is there.
    static GameObject* HitTest(Vector2 point);
    // Adds both to the pointer hooks; further calls do nothing.
    static void Install();
};

}  // namespace engine
