/*
 * Turns anchors, pivot and size into rectangles and Transform values. The rectangle query recurses
 * up to the screen root, whose size is the screen divided by the canvas scale; PlaceSelf then
 * reconciles one widget's anchored and local positions. Place does this for a widget and its
 * ancestors, and the world-space queries call it before they read a matrix. PlaceTree also covers
 * the descendants, under a pass number shared by all rectangles that lets each one reuse its
 * computed rectangle until the pass ends.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"

namespace engine {

// By name, so that the core makes the transforms of interface objects without knowing them.
TILERISE_COMPONENT(RectTransform);

namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
// Returns a reference, so callers can assign one axis and leave the other untouched.
float& At(Vector2& v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}

// The canvas scale of a screen-covering rectangle: its canvas's, or the default one.
float RootScale(const RectTransform* root) {
    if (const Canvas* canvas = root->GetComponent<Canvas>()) return canvas->scaleFactor();
    return Canvas::DefaultScaleFactor();
}

// The placement pass running now (0: none); rectangles are cached only within one.
unsigned gPass = 0;
// Counts on across passes, so a rectangle cached in an earlier pass does not match the current
// number.
unsigned gLastPass = 0;

Vector2 ScreenSize() {
    return {static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())};
}

}  // namespace

const RectTransform* RectTransform::ParentRect() const {
    const Transform* p = parent();
    return p && p->gameObject()->isRect() ? static_cast<const RectTransform*>(p) : nullptr;
}

bool RectTransform::IsScreenRoot() const { return ParentRect() == nullptr; }

const RectTransform* RectTransform::ScreenRoot() const {
    const RectTransform* r = this;
    while (const RectTransform* p = r->ParentRect()) r = p;
    return r;
}

Rect RectTransform::rect() const {
    // Outside a pass the cache is ignored, since anchors and sizes are public fields that can
    // change between two calls.
    if (gPass != 0 && cachedPass_ == gPass) return cachedRect_;
    Vector2 size;
    if (const RectTransform* p = ParentRect()) {
        const Rect pr = p->rect();
        // With anchors 0 to 1 across a parent 400 wide, a sizeDelta of -20 gives a width of 380.
        // With both anchors at one point, sizeDelta is the size itself.
        size = sizeDelta + Mul(anchorMax - anchorMin, {pr.width, pr.height});
    } else {
        // The root ignores its own anchors and sizeDelta: 1080 pixels at a scale of 0.5 make 2160
        // units.
        size = ScreenSize() / RootScale(this);
    }
    const Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (gPass != 0) {
        cachedRect_ = r;
        cachedPass_ = gPass;
    }
    return r;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vector2::one() - pivot);
}

void RectTransform::set_offsetMin(Vector2 value) {
    // The opposite corner stays put. With size 100, pivot 0.5 and position 0, moving the lower
    // offset from -50 to -30 gives size 80 and position 10, so the upper offset is still 50.
    const Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Mul(offset, Vector2::one() - pivot);
}

void RectTransform::set_offsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Mul(offset, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (const RectTransform* p = ParentRect()) parentSize = {p->rect().width, p->rect().height};
    Vector2 stretch = Mul(anchorMax - anchorMin, parentSize);
    // The anchors already contribute their share of the parent, so only the difference is stored:
    // 300 wanted across a fully stretched 400 gives -100.
    At(sizeDelta, axis) = size - At(stretch, axis);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = edge == Edge::Top || edge == Edge::Bottom ? Axis::Vertical : Axis::Horizontal;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    At(anchorMin, axis) = end ? 1.0f : 0.0f;
    At(anchorMax, axis) = end ? 1.0f : 0.0f;
    At(sizeDelta, axis) = size;
    const float p = At(pivot, axis);
    // The position is that of the pivot, measured from the edge. An inset of 10, size 40 and pivot
    // 0.5 give 30 from the left edge and -30 from the right one.
    At(anchoredPosition, axis) = end ? -inset - size * (1 - p) : inset + size * p;
}

// Placement writes only derived state (the Transform's local values, or an anchored position
// that must follow a moved transform), so the const rectangle queries may run it.
void RectTransform::PlaceSelf() const {
    auto* self = const_cast<RectTransform*>(this);
    const RectTransform* p = ParentRect();
    if (!p) {
        // The screen root: its pivot on the screen at that fraction of the screen, scaled by
        // the canvas scale, whatever plain transforms hold it.
        const float s = RootScale(this);
        const Vector2 at = Mul(pivot, ScreenSize());
        if (const Transform* holder = parent()) {
            // Undoing the holder's position, scale and rotation keeps the root fixed to the screen
            // wherever the holder is.
            self->localPosition = holder->InverseTransformPoint({at.x, at.y, 0});
            const Vector3 ls = holder->lossyScale();
            // A holder scaled to zero on an axis cannot be undone, so the value passes through
            // undivided.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            self->localScale = {div(s, ls.x), div(s, ls.y), div(1, ls.z)};
            self->localRotation = holder->rotation().inverse();
        } else {
            self->localPosition = {at.x, at.y, 0};
            self->localScale = {s, s, 1};
            self->localRotation = Quaternion::identity();
        }
    } else {
        const Rect pr = p->rect();
        // Between split anchors, the reference point lies at the pivot's fraction of the span:
        // anchors 0.2 and 0.6 with pivot 0.5 give 0.4 of the parent.
        const Vector2 anchor{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                             Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
        const Vector2 ref = Vector2{pr.x, pr.y} + Mul(anchor, {pr.width, pr.height});
        const Vector2 local = XY(localPosition);
        // Only a lone move of localPosition wins. If both moved, or neither did, the anchors
        // decide, which also carries the widget along when its parent is resized.
        if (!(local == placedLocal_) && anchoredPosition == placedAnchored_) {
            self->anchoredPosition = local - ref;
        } else {
            const Vector2 at = ref + anchoredPosition;
            self->localPosition.x = at.x;
            self->localPosition.y = at.y;
        }
    }
    // Both values are remembered exactly as they now stand, so the exact comparison above detects
    // any later write.
    placedLocal_ = XY(localPosition);
    placedAnchored_ = anchoredPosition;
}

void RectTransform::Place() const {
    std::vector<const RectTransform*> chain;
    // The chain needs every rectangle above, because a stale ancestor would spoil this one's world
    // matrix.
    for (const RectTransform* r = this; r; r = r->ParentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->PlaceSelf();
}

void RectTransform::PlaceTree() const {
    // Placing moves objects but never resizes them, so one pass may reuse each rectangle.
    const unsigned outer = gPass;
    // A call made inside a running pass joins it and keeps its cached rectangles.
    if (outer == 0) {
        gPass = ++gLastPass;
        // When the counter wraps round, 0 is skipped because it stands for no pass.
        if (gPass == 0) gPass = ++gLastPass;
    }
    Place();
    struct Down {
        static void Run(const GameObject* g) {
            for (auto& child : g->children()) {
                // Inactive children are placed too; only dead ones are skipped.
                if (!child->IsAlive()) continue;
                if (child->isRect())
                    static_cast<const RectTransform*>(child->transform())->PlaceSelf();
                // Plain objects are walked through as well, since rectangles may sit below them.
                Run(child.get());
            }
        }
    };
    Down::Run(gameObject());
    // The outermost call restores 0 here, which turns caching off again.
    gPass = outer;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Place();
    const Matrix4x4 m = localToWorldMatrix();
    const Rect r = rect();
    corners[0] = m.MultiplyPoint({r.x, r.y, 0});
    corners[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
    corners[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::GetScreenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Under rotation any corner can be the extreme one, so all four are compared.
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    Place();
    return XY(worldToLocalMatrix().MultiplyPoint({screenPoint.x, screenPoint.y, 0}));
}

void RectTransform::Properties(PropertyVisitor& v) {
    // The visitor may write the fields or only read them; comparing with these copies tells which
    // happened.
    const Vector3 localBefore = localPosition;
    const Vector2 anchoredBefore = anchoredPosition;
    Transform::Properties(v);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    // Read from a file: the anchors describe the place, whatever position came along.
    if (!(localPosition == localBefore) || !(anchoredPosition == anchoredBefore)) {
        // Marking both as already placed makes the next placement derive localPosition from the
        // anchors. Otherwise a loaded localPosition beside an unchanged anchoredPosition would
        // look like a move and overwrite the anchored one.
        placedLocal_ = XY(localPosition);
        placedAnchored_ = anchoredPosition;
    }
}

}  // namespace engine
