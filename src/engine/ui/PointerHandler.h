// The pointer events a component takes from the event system.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that wants presses on its widget (a button, a scroll view, the board's swipe
// area, a lobby card) derives from this beside Component and says which events it takes.
// Events go to the handler nearest the widget a press landed on, up its parents: a press on a
// button's label reaches the button, a drag that starts on a button inside a scroll view
// reaches the scroll view (the button takes no drags), which then cancels the button's press.
class PointerHandler {
public:
    enum Event : unsigned {
        kPointerDown = 1u << 0,
        kPointerUp = 1u << 1,
        kPointerClick = 1u << 2,
        kBeginDrag = 1u << 3,
        kDrag = 1u << 4,
        kEndDrag = 1u << 5,
    };

    virtual ~PointerHandler() = default;
    // The events above that this handler takes; the others pass on to its parents.
    virtual unsigned HandledPointerEvents() const = 0;

    virtual void OnPointerDown(const PointerEventData&) {}
    // A press went down on a widget this drag handler would drag (sent to drag handlers).
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    // The press that went down here ended, wherever the pointer is.
    virtual void OnPointerUp(const PointerEventData&) {}
    // The press went down and came up on this handler's widget, without a drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
