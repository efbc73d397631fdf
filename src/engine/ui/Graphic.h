// The base of every widget that draws: a colour, a raycast switch and its quads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Texture;
struct UiDrawList;
struct WidgetState;

// Images and texts share what the canvas needs from a drawn widget: a colour, whether a press
// may land on it, its rectangle, and a way to emit its quads into the frame's draw list. A
// separate tint, applied on top of the colour, is what buttons change for their pressed and
// disabled looks, so game code that sets `color` never fights a button's transition.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    // The colour drawn: colour times tint, alpha times the inherited alpha.
    Color DrawColor(float inheritedAlpha) const;
    // Whether a press at the screen point lands on this widget (its rectangle, inside the
    // masks above it).
    virtual bool Raycast(Vector2 screenPoint, const WidgetState& state) const;
    // Emits the widget's quads in screen pixels.
    virtual void Populate(UiDrawList& list, const WidgetState& state) = 0;

    void Properties(PropertyVisitor& v) override;

protected:
    // The widget's own space to screen pixels, placed for this frame.
    Matrix4x4 ScreenMatrix() const;
    // Adds a quad given in the widget's own space (corners bottom-left, bottom-right,
    // top-right, top-left) through the matrix from ScreenMatrix.
    static void AddLocalQuad(UiDrawList& list, const WidgetState& state, const Matrix4x4& m,
                             const Vector2 local[4], const Vector2 uvs[4], Color color,
                             const Texture* texture, bool sdfText);
    // A local rectangle with the texture coordinates of its bottom-left and top-right corners.
    static void AddLocalRect(UiDrawList& list, const WidgetState& state, const Matrix4x4& m,
                             Rect local, Vector2 uvBottomLeft, Vector2 uvTopRight, Color color,
                             const Texture* texture, bool sdfText = false);
};

}  // namespace engine
