// The transform of an interface widget: anchors into its parent's rectangle, a pivot, an
// anchored position and a size, as layouts and tweens of the interface expect.
#pragma once

#include "engine/core/Transform.h"

namespace engine {

// Widgets are placed the way interface artists think: by anchors into the parent's rectangle,
// a pivot, an offset from the anchors and a size. The world space of the interface is the
// screen in pixels (x right, y up from the bottom-left), so that a widget's position can be
// handed to another widget, or compared with a screen point, without conversions. The topmost
// rectangle of a chain covers the whole screen at the canvas scale (the canvas).
//
// Two descriptions of one place exist side by side: `anchoredPosition` and the Transform's
// `localPosition`. Code and tweens write either; the layout reconciles them lazily: when only
// `localPosition` moved since the last placement, `anchoredPosition` follows it, otherwise
// `localPosition` is derived from the anchors. Any read through the rectangle API places the
// chain first; the interface also places every widget at the start and end of each frame.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rectangle in its own space, in canvas units, with the pivot at the origin.
    Rect rect() const;
    // The corners' offsets from their anchors (lower-left and upper-right).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void set_offsetMin(Vector2 value);
    void set_offsetMax(Vector2 value);
    // Makes the rectangle this wide or tall, keeping its anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent and places the rectangle inset from it with a size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Screen pixels of the four corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The screen pixels the rectangle covers (the bounds of its corners).
    Rect GetScreenRect() const;
    // The screen point as a point of this rectangle's own space.
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    // True for the topmost rectangle of a chain: the one that covers the screen.
    bool IsScreenRoot() const;
    // The rectangle that covers the screen above this one (itself when it is the root).
    const RectTransform* ScreenRoot() const;

    // Brings this rectangle and those above it to their places (see the class comment).
    void Place() const;
    // Places this rectangle and every rectangle below it.
    void PlaceTree() const;

    void Properties(PropertyVisitor& v) override;

private:
    void PlaceSelf() const;
    const RectTransform* ParentRect() const;

    // What the last placement wrote, to tell which of the two descriptions moved since.
    mutable Vector2 placedLocal_;
    mutable Vector2 placedAnchored_;
    // The rectangle as worked out during the placement pass cachedPass_ (sizes cannot change
    // within a pass, so each rectangle is worked out once, not once per descendant).
    mutable Rect cachedRect_;
    mutable unsigned cachedPass_ = 0;
};

}  // namespace engine
