/*
 * Answers two screen questions through a shared set of hooks: where an object is, and what lies
 * under a point. Both lookups take the first answer they get, so the order of registration decides
 * between hooks that could both answer. Nothing here removes a provider or world test.
 */
#include "engine/ui/ScreenPoint.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct Hooks {
    std::vector<std::function<std::optional<Vector2>(GameObject*)>> points;
    std::function<GameObject*(Vector2)> widgetTest;
    std::vector<std::function<GameObject*(Vector2)>> worldTests;
};

// Built on the first call, so another file's static initializer can register hooks without
// depending on initialization order.
Hooks& H() {
    static Hooks h;
    return h;
}

}  // namespace

std::optional<Vector2> ScreenPointOf(GameObject* obj) {
    if (!obj) return std::nullopt;
    for (auto& provider : H().points)
        if (std::optional<Vector2> p = provider(obj)) return p;
    if (const auto* rt = dynamic_cast<const RectTransform*>(obj->transform()))
        return WidgetScreenRect(rt).center();
    return std::nullopt;
}

void AddScreenPointProvider(std::function<std::optional<Vector2>(GameObject*)> provider) {
    H().points.push_back(std::move(provider));
}

GameObject* PointerHitTest(Vector2 point) {
    GameObject* hit = H().widgetTest ? H().widgetTest(point) : EventSystem::RaycastTop(point);
    // Stops at the first hit: a widget under the point keeps the world tests from running at all.
    for (size_t i = 0; !hit && i < H().worldTests.size(); ++i) hit = H().worldTests[i](point);
    return hit;
}

void SetWidgetHitTest(std::function<GameObject*(Vector2)> test) {
    H().widgetTest = std::move(test);
}

void AddWorldHitTest(std::function<GameObject*(Vector2)> test) {
    H().worldTests.push_back(std::move(test));
}

float CanvasScaleFactor() { return Canvas::DefaultScaleFactor(); }

Rect WidgetScreenRect(const RectTransform* rect) { return rect->GetScreenRect(); }

}  // namespace engine
