#include "showcase/Fingers.h"

#include "engine/input/Input.h"

namespace showcase {

std::vector<engine::Vector2> CurrentFingers() {
    using engine::Input;
    std::vector<engine::Vector2> fingers;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch t = Input::GetTouch(i);
        // A finger lifted this frame is no longer on the glass.
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
            continue;
        fingers.push_back(t.position);
    }
    if (fingers.empty() && Input::GetMouseButton(0)) {
        const engine::Vector3 p = Input::mousePosition();
        fingers.push_back({p.x, p.y});
    }
    return fingers;
}

}  // namespace showcase
