/*
 * Holds what interface graphics share: the hit test against their rectangle and the helpers that
 * put local shapes on a draw list. AddLocalRect turns a rectangle into four corners for
 * AddLocalQuad, which moves them to the screen with the given matrix and passes on the clip from
 * the widget state.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/WidgetVisit.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// The factors multiply: alpha 0.5 with an opaque tint under an inherited 0.5 gives 0.25.
Color Graphic::DrawColor(float inheritedAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            color.a * tint.a * inheritedAlpha};
}

bool Graphic::Raycast(Vector2 screenPoint, const WidgetState& state) const {
    const RectTransform* rt = rectTransform();
    if (!rt || state.Clips(screenPoint)) return false;
    const Rect r = rt->rect();
    const Vector2 p = rt->ScreenToLocal(screenPoint);
    // The left and bottom edges count and the far ones do not, so two rectangles that touch never
    // both claim a point on their shared edge.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

Matrix4x4 Graphic::ScreenMatrix() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return transform()->localToWorldMatrix();
    // Place() runs before the matrix is read. A graphic without a RectTransform uses its plain
    // transform.
    rt->Place();
    return rt->localToWorldMatrix();
}

void Graphic::AddLocalQuad(UiDrawList& list, const WidgetState& state, const Matrix4x4& m,
                           const Vector2 local[4], const Vector2 uvs[4], Color color,
                           const Texture* texture, bool sdfText) {
    // A quad that adds nothing to the picture still costs its fill: an idle fade covers the
    // whole screen.
    if (color.a <= 0) return;
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = m.MultiplyPoint({local[i].x, local[i].y, 0});
        screen[i] = {p.x, p.y};
    }
    list.AddQuad(screen, uvs, color, texture, sdfText, state.clip, state.clipRect);
}

void Graphic::AddLocalRect(UiDrawList& list, const WidgetState& state, const Matrix4x4& m,
                           Rect local, Vector2 uvBottomLeft, Vector2 uvTopRight, Color color,
                           const Texture* texture, bool sdfText) {
    // Only a size of exactly zero is dropped; a negative one goes on and yields a mirrored quad.
    if (local.width == 0 || local.height == 0) return;
    const Vector2 corners[4] = {{local.x, local.y},
                                {local.x + local.width, local.y},
                                {local.x + local.width, local.y + local.height},
                                {local.x, local.y + local.height}};
    // Listed in the same order as the corners, starting at the local origin corner; changing one
    // list alone would twist the image.
    const Vector2 uvs[4] = {
        uvBottomLeft, {uvTopRight.x, uvBottomLeft.y}, uvTopRight, {uvBottomLeft.x, uvTopRight.y}};
    AddLocalQuad(list, state, m, corners, uvs, color, texture, sdfText);
}

// The tint is not visited here, only the graphic's own colour.
void Graphic::Properties(PropertyVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

}  // namespace engine
