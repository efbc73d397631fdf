// Where objects are on the screen, and what a press at a screen point lands on. Widgets are
// answered here, by the interface's own layout and raycast; the renderer adds 3D objects
// (colliders seen through their camera) through the hooks. Screen points are pixels, x to
// the right and y upward from the bottom-left corner.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

// The centre of obj on screen: the first registered provider that knows obj, else its
// widget rectangle's centre; nullopt for an object nothing can place.
std::optional<Vector2> ScreenPointOf(GameObject* obj);
// Providers answer nullopt for objects they do not place; they are asked in the order they
// were added, before the widget rectangle.
void AddScreenPointProvider(std::function<std::optional<Vector2>(GameObject*)> provider);

// What a press at point lands on: the widget hit test, then the world hit tests in the order
// they were added; nullptr when nothing is there.
GameObject* PointerHitTest(Vector2 point);
// Replaces the widget hit test (nullptr: back to the built-in one, the event system's: the
// top-most raycast target across all canvases, which is where a real press goes).
void SetWidgetHitTest(std::function<GameObject*(Vector2)> test);
void AddWorldHitTest(std::function<GameObject*(Vector2)> test);

// The canvas scale for the screen: the 1080 x 1920 reference layout matched half to the
// width and half to the height, in log space.
float CanvasScaleFactor();
// A widget's rectangle in screen pixels (the bounds of its corners). The topmost rectangle of
// its chain is the canvas and covers the whole screen; below it each rectangle sits by its
// anchors, pivot, anchored position, size, scale and rotation.
Rect WidgetScreenRect(const RectTransform* rect);

}  // namespace engine
