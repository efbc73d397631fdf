/*
 * Turns the primary mouse button into pointer events on interface objects. Once a frame
 * PointerRouting reads the input and runs BeginPress, MovePress and EndPress in that order, so a
 * button that goes down and up within one frame still gets its full sequence. The three steps
 * share one Press record, reached through P(), that holds the targets chosen when the button went
 * down. Data() builds the event payload from that record and Send() delivers it to the handlers of
 * one object.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/WidgetVisit.h"

namespace engine {

namespace {

struct Press {
    bool active = false;
    Ref<GameObject> press;    // takes up and click
    Ref<GameObject> drag;     // takes the drag, once the pointer has moved far enough
    Ref<GameObject> raycast;  // what the press landed on
    Vector2 pressPosition, lastPosition;
    bool dragging = false;
    bool eligibleForClick = false;
};

Press& P() {
    static Press p;
    return p;
}

// Looks at g alone, not its parents. The event is a bit tested against the component's mask, and a
// null or dead object gives an empty list.
std::vector<PointerHandler*> Handlers(GameObject* g, unsigned event) {
    std::vector<PointerHandler*> out;
    if (!g || !g->IsAlive()) return out;
    for (auto& c : g->components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && c->IsAlive() && c->isActiveAndEnabled() && (h->HandledPointerEvents() & event))
            out.push_back(h);
    }
    return out;
}

GameObject* HandlerObject(GameObject* from, unsigned event) {
    for (GameObject* g = from; g; g = g->parent())
        if (!Handlers(g, event).empty()) return g;
    return nullptr;
}

void Send(GameObject* g, unsigned event, const PointerEventData& data) {
    // Collected first: a handler may switch off or destroy what comes after it.
    for (PointerHandler* h : Handlers(g, event)) {
        switch (event) {
            case PointerHandler::kPointerDown:
                h->OnPointerDown(data);
                break;
            case PointerHandler::kPointerUp:
                h->OnPointerUp(data);
                break;
            case PointerHandler::kPointerClick:
                h->OnPointerClick(data);
                break;
            case PointerHandler::kBeginDrag:
                h->OnBeginDrag(data);
                break;
            case PointerHandler::kDrag:
                h->OnDrag(data);
                break;
            case PointerHandler::kEndDrag:
                h->OnEndDrag(data);
                break;
            default:
                break;
        }
        // Once a handler has destroyed the object, the remaining handlers collected from it are
        // not called.
        if (!g->IsAlive()) return;
    }
}

// Must be called before lastPosition moves on, since delta is measured from it: last at (100, 50)
// and now at (104, 50) gives (4, 0).
PointerEventData Data(Vector2 position, GameObject* current) {
    const Press& p = P();
    PointerEventData d;
    d.position = position;
    d.pressPosition = p.pressPosition;
    d.delta = position - p.lastPosition;
    d.pressRaycast = p.raycast.Get();
    d.currentRaycast = current;
    d.dragging = p.dragging;
    return d;
}

void BeginPress(Vector2 at) {
    GameObject* hit = EventSystem::RaycastTop(at);
    Press& p = P();
    // Drops whatever an earlier press left behind, without sending it an up or an end of drag.
    p = Press{};
    p.active = true;
    p.raycast = hit;
    p.pressPosition = p.lastPosition = at;
    p.eligibleForClick = true;
    p.drag = HandlerObject(hit, PointerHandler::kDrag);
    GameObject* down = HandlerObject(hit, PointerHandler::kPointerDown);
    // A widget that handles only clicks can still hold the press. If a child takes the down and
    // only its parent takes clicks, the child holds the press and EndPress sends no click.
    p.press = down ? down : HandlerObject(hit, PointerHandler::kPointerClick);
    if (GameObject* d = p.drag.Get())
        for (PointerHandler* h : Handlers(d, PointerHandler::kDrag))
            h->OnInitializePotentialDrag(Data(at, hit));
    if (down && down->IsAlive()) Send(down, PointerHandler::kPointerDown, Data(at, hit));
}

void MovePress(Vector2 at) {
    Press& p = P();
    // With a threshold of 10 and a scale factor of 2, the pointer has to travel 20 screen pixels.
    const float threshold = EventSystem::pixelDragThreshold * Canvas::DefaultScaleFactor();
    if (!p.dragging && p.drag && Vector2::Distance(at, p.pressPosition) >= threshold) {
        // Set before the sends below, so their data already reports a drag.
        p.dragging = true;
        // The drag takes the press over: the widget pressed first lets go without a click.
        if (p.press && p.press.Get() != p.drag.Get()) {
            // The press is cleared before the send, so pressedObject() is null inside the handler
            // and EndPress does not send a second up. An object that takes both press and drag
            // skips this block and stays eligible for its click.
            GameObject* released = p.press.Get();
            p.press.Reset();
            p.eligibleForClick = false;
            Send(released, PointerHandler::kPointerUp, Data(at, nullptr));
        }
        if (GameObject* d = p.drag.Get()) Send(d, PointerHandler::kBeginDrag, Data(at, nullptr));
    }
    // A pointer held still sends no drag events. The frame that begins a drag can send kBeginDrag
    // and kDrag one after the other.
    if (p.dragging && !(at == p.lastPosition))
        if (GameObject* d = p.drag.Get()) Send(d, PointerHandler::kDrag, Data(at, nullptr));
    p.lastPosition = at;
}

void EndPress(Vector2 at) {
    GameObject* hit = EventSystem::RaycastTop(at);
    // The data is built while the record is still filled. The record is then copied and cleared
    // before any handler runs, so a handler that asks for the press state finds none.
    const PointerEventData data = Data(at, hit);
    const Press p = P();
    P() = Press{};
    if (GameObject* pressed = p.press.Get()) {
        Send(pressed, PointerHandler::kPointerUp, data);
        // The release point is resolved up the parents too, so letting go over a button's label
        // still clicks the button. The up event went first and may have destroyed the object.
        if (p.eligibleForClick && HandlerObject(hit, PointerHandler::kPointerClick) == pressed &&
            pressed->IsAlive())
            Send(pressed, PointerHandler::kPointerClick, data);
    }
    if (p.dragging)
        if (GameObject* d = p.drag.Get()) Send(d, PointerHandler::kEndDrag, data);
}

class PointerRouting final : public FrameSystem {
public:
    PointerRouting() { World::AddSystem(this); }
    void Update() override {
        const Vector3 m = Input::mousePosition();
        const Vector2 at{m.x, m.y};
        if (Input::GetMouseButtonDown(0)) BeginPress(at);
        // Also runs in the frame of the release, so the last movement is delivered before the
        // press ends.
        if (P().active) MovePress(at);
        if (Input::GetMouseButtonUp(0) && P().active) EndPress(at);
    }
    void Reset() override { EventSystem::Reset(); }
};

// Constructing this object is what registers the routing with World.
PointerRouting gRouting;

}  // namespace

// Visits graphics in draw order and lets each hit overwrite the one before, so the graphic drawn
// last wins; the walk cannot stop at the first hit.
GameObject* EventSystem::RaycastTop(Vector2 point) {
    GameObject* top = nullptr;
    for (const Canvas* canvas : Canvas::DrawOrder())
        WidgetVisit::Graphics(*canvas, [&](Graphic& g, const WidgetState& s) {
            if (g.raycastTarget && s.blocksRaycasts && g.Raycast(point, s)) top = g.gameObject();
        });
    return top;
}

bool EventSystem::IsPointerOverUI() {
    const Vector3 m = Input::mousePosition();
    return IsPointerOverUI({m.x, m.y});
}

bool EventSystem::IsPointerOverUI(Vector2 point) { return RaycastTop(point) != nullptr; }

GameObject* EventSystem::pressedObject() { return P().active ? P().press.Get() : nullptr; }

bool EventSystem::isDragging() { return P().active && P().dragging; }

void EventSystem::Reset() { P() = Press{}; }

}  // namespace engine
