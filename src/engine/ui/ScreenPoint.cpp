#include "engine/ui/ScreenPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

struct Hooks {
    std::vector<std::function<std::optional<Vector2>(GameObject*)>> points;
    std::function<GameObject*(Vector2)> widgetTest;
    std::vector<std::function<GameObject*(Vector2)>> worldTests;
};

Hooks& H() {
    static Hooks h;
    return h;
}

// A rectangle's own space: a local point p is on screen at origin + scale * p, and the
// rectangle spans local from min over size (its pivot at local 0).
struct Placement {
    Vector2 origin;
    Vector2 scale;
    Vector2 min;
    Vector2 size;
};

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

Placement PlacementOf(const RectTransform* rt) {
    const auto* parent = rt->parent() ? dynamic_cast<const RectTransform*>(rt->parent()) : nullptr;
    if (!parent) {
        const float w = static_cast<float>(Device::screenWidth());
        const float h = static_cast<float>(Device::screenHeight());
        const float s = CanvasScaleFactor();
        const Vector2 size{w / s, h / s};
        return {Mul(rt->pivot, {w, h}), {s, s}, Mul(rt->pivot, size) * -1.0f, size};
    }
    const Placement p = PlacementOf(parent);
    const Vector2 size = rt->sizeDelta + Mul(rt->anchorMax - rt->anchorMin, p.size);
    const Vector2 anchor{Mathf::LerpUnclamped(rt->anchorMin.x, rt->anchorMax.x, rt->pivot.x),
                         Mathf::LerpUnclamped(rt->anchorMin.y, rt->anchorMax.y, rt->pivot.y)};
    const Vector2 pivotAt = p.min + Mul(anchor, p.size) + rt->anchoredPosition;
    return {p.origin + Mul(p.scale, pivotAt), Mul(p.scale, {rt->localScale.x, rt->localScale.y}),
            Mul(rt->pivot, size) * -1.0f, size};
}

// The active widget under point that comes last depth first (children after their parent,
// later siblings after earlier ones), as the one drawn on top.
GameObject* TopWidgetAt(Vector2 point) {
    GameObject* top = nullptr;
    for (GameObject* root : AllRootObjects())
        root->Walk([&](GameObject* g) {
            if (!g->IsAlive() || !g->activeInHierarchy()) return false;
            if (const auto* rt = dynamic_cast<const RectTransform*>(g->transform()))
                if (WidgetScreenRect(rt).Contains(point)) top = g;
            return false;
        });
    return top;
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
    GameObject* hit = H().widgetTest ? H().widgetTest(point) : TopWidgetAt(point);
    for (size_t i = 0; !hit && i < H().worldTests.size(); ++i) hit = H().worldTests[i](point);
    return hit;
}

void SetWidgetHitTest(std::function<GameObject*(Vector2)> test) {
    H().widgetTest = std::move(test);
}

void AddWorldHitTest(std::function<GameObject*(Vector2)> test) {
    H().worldTests.push_back(std::move(test));
}

float CanvasScaleFactor() {
    const double w = Device::screenWidth() / kReferenceWidth;
    const double h = Device::screenHeight() / kReferenceHeight;
    return static_cast<float>(std::exp((std::log(w) + std::log(h)) / 2));
}

Rect WidgetScreenRect(const RectTransform* rect) {
    const Placement p = PlacementOf(rect);
    const Vector2 a = p.origin + Mul(p.scale, p.min);
    const Vector2 b = p.origin + Mul(p.scale, p.min + p.size);
    // A negative size or scale mirrors the rectangle; it still covers the same pixels.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

}  // namespace engine
