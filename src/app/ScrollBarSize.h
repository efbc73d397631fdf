// Puts a scroll bar's handle back to its smallest each time the bar is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

// A list that opens again would show its handle at the size it had when it was put away,
// before its scroll view has measured the new content. A moment after the bar's object
// becomes active (when the list has been filled), the handle's size goes to 0, the
// smallest the bar allows; scrolling sizes it again from there.
class ScrollBarSize : public engine::Component {
public:
    static constexpr float kDelaySeconds = 0.1f;

    void OnEnable() override;

private:
    engine::Coroutine ResetHandle();
};
