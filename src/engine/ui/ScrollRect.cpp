/*
 * Scrolls by writing the content's anchoredPosition, with all limits worked out from two boxes,
 * view and content, measured in the view's own space. Drag handlers place the content directly,
 * while LateUpdate runs the glide and the elastic return, then refreshes the scroll bars and
 * notifies listeners if anything differs from the last recorded state. The boxes are caches that
 * UpdateBounds refills, so it has to run before CalculateOffset or any size is read. A bar moved
 * by the player comes back in through SetNormalizedPosition.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

TILERISE_COMPONENT(ScrollRect);

namespace {

// Axis 0 is x and any other value is y, which lets the loops below treat both directions with the
// same code.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards target: the elastic return past the content's ends.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is set to zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or crossed the target, from either side. The value then lands
    // exactly on it with no speed left, so the spring does not swing past the end.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// How far content pulled past its end moves: less and less as it is pulled further.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but never reaches it. With a view of 100, a pull of 100 past
    // the end gives (1 - 1 / 1.55) * 100, about 35, and the sign follows the pull.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return horizontalScrollbar_.Get(this); }
Scrollbar* ScrollRect::verticalScrollbar() const { return verticalScrollbar_.Get(this); }

// Const because the normalized position getters call it; the boxes it fills are mutable. Without a
// view the old boxes stay as they were.
void ScrollRect::UpdateBounds() const {
    const RectTransform* view = viewRect();
    if (!view) return;
    const Rect vr = view->rect();
    viewBounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    const RectTransform* c = content();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // Going through world corners takes the content's scale and rotation into account, and any
    // parents between it and the view.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Matrix4x4 toView = view->worldToLocalMatrix();
    // Starts inside out, so the first corner replaces both limits.
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-mn.x, -mn.y};
    for (const Vector3& w : corners) {
        const Vector3 p = toView.MultiplyPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 size = mx - mn, centre = (mn + mx) / 2;
    const Vector2 excess = viewBounds_.size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (At(excess, axis) > 0) {
            // Keeps the pivot's side in place while the box grows. For a view 100 high and content
            // 40 high with pivot y 1, the excess is 60 and the centre drops by 30: the top stays
            // put and the added space lies below.
            At(centre, axis) -= At(excess, axis) * (At(c->pivot, axis) - 0.5f);
            At(size, axis) = At(viewBounds_.size(), axis);
        }
    contentBounds_ = {centre - size / 2, centre + size / 2};
}

// Returns the shift that would bring the content back over the view after it moved by delta, zero
// if no gap opens. With a view from 0 to 100 and content from -50 to 150, a delta of 60 puts the
// left edge at 10, so the offset is -10. Since the content box is at least as large as the view's,
// a gap opens on one side at a time.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min, mx = contentBounds_.max;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        const float maxOffset = viewBounds_.max.x - mx.x, minOffset = viewBounds_.min.x - mn.x;
        // The small tolerance keeps rounding noise from counting as a gap and waking the spring.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        const float maxOffset = viewBounds_.max.y - mx.y, minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content();
    if (!c) return;
    // A direction that is switched off keeps its present coordinate, whatever the caller computed.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (!(position == c->anchoredPosition)) {
        c->anchoredPosition = position;
        UpdateBounds();
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    const float content = contentBounds_.size().x, view = viewBounds_.size().x;
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (content <= view || Mathf::Approximately(content, view))
        return viewBounds_.min.x > contentBounds_.min.x ? 1 : 0;
    // For a view from 0 to 100 and content 300 wide starting at -50, this is 50 / 200 = 0.25.
    return (viewBounds_.min.x - contentBounds_.min.x) / (content - view);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    const float content = contentBounds_.size().y, view = viewBounds_.size().y;
    if (content <= view || Mathf::Approximately(content, view))
        return viewBounds_.min.y > contentBounds_.min.y ? 1 : 0;
    return (viewBounds_.min.y - contentBounds_.min.y) / (content - view);
}

void ScrollRect::set_normalizedPosition(Vector2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content();
    if (!c) return;
    UpdateBounds();
    // The inverse of the getters: with 200 hidden and a value of 0.25, the content's low edge
    // belongs 50 below the view's. The distance from its present edge is then added to
    // anchoredPosition, which relies on one unit there being one unit in the view's space.
    const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    const float contentMin = At(viewBounds_.min, axis) - value * hidden;
    const float target = At(c->anchoredPosition, axis) + contentMin - At(contentBounds_.min, axis);
    if (std::fabs(At(c->anchoredPosition, axis) - target) > 0.01f) {
        At(c->anchoredPosition, axis) = target;
        // Otherwise a glide still under way would carry the content off the position just set.
        At(velocity, axis) = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    const RectTransform* view = viewRect();
    RectTransform* c = content();
    if (!view || !c) return;
    UpdateBounds();
    // From where the finger went down: the content keeps under it, threshold included.
    pointerStart_ = view->ScreenToLocal(data.pressPosition);
    // Dragging is measured from this fixed start and not summed from event to event, so rounding
    // and resistance do not build up.
    contentStart_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    const RectTransform* view = viewRect();
    RectTransform* c = content();
    // Drag events are ignored until OnBeginDrag has recorded its starting points, and again once
    // OnDisable has cleared the flag.
    if (!dragging_ || !view || !c) return;
    UpdateBounds();
    Vector2 position = contentStart_ + (view->ScreenToLocal(data.position) - pointerStart_);
    // The boxes describe the content where it is now, so the wanted position is passed as a
    // difference from the current one.
    const Vector2 offset = CalculateOffset(position - c->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Adding the offset put the content exactly at its end; this gives back part of the pull.
        // An offset of -100 in a view of 100 leaves it about 35 past the end.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime;
    // Measured before this frame's movement; the same value later shortens the scroll bar handles.
    Vector2 offset = CalculateOffset({});
    // A zero time step would divide by zero in the drag velocity below.
    if (dt > 0) {
        if (!dragging_ && (!(offset == Vector2{}) || !(velocity == Vector2{}))) {
            Vector2 position = c->anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                // The spring takes over an axis only while it is past its end; the other axis can
                // go on gliding.
                if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                    float speed = At(velocity, axis);
                    At(position, axis) = SmoothDamp(
                        At(c->anchoredPosition, axis),
                        At(c->anchoredPosition, axis) + At(offset, axis), speed, elasticity, dt);
                    // Speeds under one unit per second are dropped, so the motion comes to rest
                    // instead of creeping on.
                    if (std::fabs(speed) < 1) speed = 0;
                    At(velocity, axis) = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of frame rate: at 0.135,
                    // a speed of 1000 is down to 135 after one second, however many frames that
                    // took.
                    At(velocity, axis) *= std::pow(decelerationRate, dt);
                    if (std::fabs(At(velocity, axis)) < 1) At(velocity, axis) = 0;
                    At(position, axis) += At(velocity, axis) * dt;
                } else {
                    At(velocity, axis) = 0;
                }
            }
            // Corrects the new position before it is written, so clamped content is not shown past
            // its end.
            if (movementType == MovementType::Clamped)
                position += CalculateOffset(position - c->anchoredPosition);
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            // prevPosition_ still holds the position from the last recorded update, so this must
            // run before UpdatePrevData.
            const Vector2 now = (c->anchoredPosition - prevPosition_) / dt;
            // Blends towards the measured speed, 20% of the way in a frame of 0.02 s, which
            // smooths uneven pointer input. A finger held still measures zero, so the glide fades
            // before release. The cap stops long frames from overshooting.
            velocity = Vector2::LerpUnclamped(velocity, now, std::min(1.0f, dt * 10));
        }
    }
    // The first pass always reports, because hasPrev_ is still false. Comparing the boxes as well
    // catches a resized view or content that did not scroll.
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(c->anchoredPosition == prevPosition_)) {
        UpdateScrollbars(offset);
        // Recorded before listeners run, so a listener that moves the content is noticed on the
        // next LateUpdate.
        UpdatePrevData();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content()) prevPosition_ = c->anchoredPosition;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    // Repeated here so that a bar reference that changed without its setter is still picked up.
    Subscribe();
    if (Scrollbar* h = horizontalScrollbar()) {
        const float cs = contentBounds_.size().x;
        // The handle shrinks while content is pulled past its end: a view of 100 on content of 200
        // gives 0.5, and 0.4 when pulled 20 too far.
        h->set_size(cs > 0 ? Mathf::Clamp01((viewBounds_.size().x - std::fabs(offset.x)) / cs) : 1);
        // Set silently, or the bar's event would call SetNormalizedPosition and stop the glide
        // that caused the update.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar()) {
        const float cs = contentBounds_.size().y;
        v->set_size(cs > 0 ? Mathf::Clamp01((viewBounds_.size().y - std::fabs(offset.y)) / cs) : 1);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

// A scroll bar the player drags scrolls the content.
void ScrollRect::Subscribe() {
    Scrollbar* h = horizontalScrollbar();
    Scrollbar* v = verticalScrollbar();
    // Makes repeated calls cheap and keeps a bar from getting the same listener twice.
    if (h == subscribedH_.Get() && v == subscribedV_.Get()) return;
    Unsubscribe();
    // The bar may outlive this view: its listeners hold a handle, not the view itself.
    const Ref<ScrollRect> self(this);
    if (h)
        listenerH_ = h->onValueChanged.AddListener([self](float value) {
            if (ScrollRect* s = self.Get()) s->SetNormalizedPosition(value, 0);
        });
    if (v)
        listenerV_ = v->onValueChanged.AddListener([self](float value) {
            if (ScrollRect* s = self.Get()) s->SetNormalizedPosition(value, 1);
        });
    // Remembers the bars that were actually subscribed to, since the configured references may
    // point elsewhere by the time Unsubscribe runs.
    subscribedH_.Reset(h);
    subscribedV_.Reset(v);
}

void ScrollRect::Unsubscribe() {
    if (Scrollbar* h = subscribedH_.Get()) h->onValueChanged.RemoveListener(listenerH_);
    if (Scrollbar* v = subscribedV_.Get()) v->onValueChanged.RemoveListener(listenerV_);
    subscribedH_.Reset();
    subscribedV_.Reset();
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* s) {
    horizontalScrollbar_.Set(s);
    Subscribe();
}

void ScrollRect::set_verticalScrollbar(Scrollbar* s) {
    verticalScrollbar_.Set(s);
    Subscribe();
}

void ScrollRect::OnEnable() { Subscribe(); }

void ScrollRect::OnDisable() {
    // Also forgets the drag and speed, so the view does not resume an old movement when enabled
    // again.
    Unsubscribe();
    dragging_ = false;
    velocity = {};
}

void ScrollRect::Properties(PropertyVisitor& v) {
    content_.Visit(v, "content", this);
    viewport_.Visit(v, "viewport", this);
    horizontalScrollbar_.Visit(v, "horizontalScrollbar", this);
    verticalScrollbar_.Visit(v, "verticalScrollbar", this);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
}

}  // namespace engine
