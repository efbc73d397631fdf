// A window onto content larger than itself, scrolled by dragging.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/WidgetRef.h"

namespace engine {

class Scrollbar;

// Galleries, mission lists, descriptions: the content moves under the viewport as the finger
// drags it, keeps gliding after release (inertia: the speed decays by decelerationRate per
// second), and past its ends either stops (clamped), springs back over about `elasticity`
// seconds after being pulled with growing resistance (elastic), or goes anywhere
// (unrestricted). Content smaller than the viewport counts as viewport-sized, aligned by its
// pivot. Positions are the content's anchored position; the normalized position is 0 at the
// left or bottom end and 1 at the right or top end, and listeners hear of every change.
class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vector2 velocity;
    UiEvent<Vector2> onValueChanged;

    RectTransform* content() const { return content_.Get(this); }
    void set_content(RectTransform* rt) { content_.Set(rt); }
    // The window: the viewport named in the file, else this object's own rectangle.
    RectTransform* viewport() const { return viewport_.Get(this); }
    void set_viewport(RectTransform* rt) { viewport_.Set(rt); }
    RectTransform* viewRect() const;
    Scrollbar* horizontalScrollbar() const;
    Scrollbar* verticalScrollbar() const;
    void set_horizontalScrollbar(Scrollbar* s);
    void set_verticalScrollbar(Scrollbar* s);

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void set_normalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const;
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging_; }

    unsigned HandledPointerEvents() const override { return kBeginDrag | kDrag | kEndDrag; }
    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Properties(PropertyVisitor& v) override;

private:
    // Bounds in the view's own space.
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    void Subscribe();
    void Unsubscribe();

    WidgetRef<RectTransform> content_, viewport_;
    WidgetRef<Scrollbar> horizontalScrollbar_, verticalScrollbar_;
    mutable Bounds viewBounds_, contentBounds_;
    Bounds prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
    Vector2 pointerStart_, contentStart_;
    bool dragging_ = false;
    bool hasPrev_ = false;
    Ref<Scrollbar> subscribedH_, subscribedV_;
    int listenerH_ = 0, listenerV_ = 0;
};

}  // namespace engine
