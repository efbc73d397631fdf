// A bar whose handle shows (and sets) how far a scroll view is scrolled.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// The handle covers `size` of its track (the handle's parent) at `value` of the way along it,
// by its anchors. A scroll view keeps both up to date; dragging the handle moves the value,
// which the scroll view follows.
class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void set_value(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void set_size(float s);
    RectTransform* handleRect() const { return handleRect_.Get(this); }
    void set_handleRect(RectTransform* rt) {
        handleRect_.Set(rt);
        UpdateVisuals();
    }

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kDrag;
    }
    void OnDrag(const PointerEventData& data) override;
    void OnEnable() override;
    void LateUpdate() override;
    void Properties(PropertyVisitor& v) override;

private:
    void UpdateVisuals();
    bool vertical() const {
        return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float value_ = 0;
    float size_ = 0.2f;
    WidgetRef<RectTransform> handleRect_;
};

}  // namespace engine
