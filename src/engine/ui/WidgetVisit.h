// Walks a canvas's widgets in drawing order with what each inherits from above it.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// What a widget inherits from the objects above it on its canvas: canvas groups' alpha and
// switches, and the clip rectangle of the masks that contain it.
struct WidgetState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clip = false;
    Rect clipRect;  // screen pixels, when clip

    bool Clips(Vector2 screenPoint) const { return clip && !clipRect.Contains(screenPoint); }
};

// Drawing, hit testing and interaction all need the same walk: active objects depth first,
// a parent before its children, with canvas groups and masks applied on the way down. Keeping
// it in one place is what makes "drawn on top" and "pressed first" the same thing.
class WidgetVisit {
public:
    using Fn = std::function<void(Graphic&, const WidgetState&)>;
    // The enabled graphics of the canvas's active widgets, in drawing order; nested canvases
    // that sort on their own are left to their own visit.
    static void Graphics(const Canvas& canvas, const Fn& fn);
    // The state the object inherits, found by walking up to its root.
    static WidgetState StateAt(const GameObject* obj);
    // Only whether the canvas groups at and above the object allow interaction.
    static bool InteractableAt(const GameObject* obj);
};

}  // namespace engine
