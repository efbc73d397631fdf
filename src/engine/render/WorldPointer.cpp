#include "engine/render/WorldPointer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/ui/ScreenPoint.h"

namespace engine {

namespace {

// Cameras drawing to the screen, the one drawn last (on top) first.
std::vector<Camera*> ScreenCamerasFromTop() {
    std::vector<Camera*> cameras = Camera::allCameras();
    std::erase_if(cameras, [](const Camera* c) { return !c->targetTexture.empty(); });
    std::reverse(cameras.begin(), cameras.end());
    return cameras;
}

[[maybe_unused]] const bool kInstalled = (WorldPointer::Install(), true);

}  // namespace

Camera* WorldPointer::CameraShowing(const GameObject* obj) {
    if (!obj) return nullptr;
    for (Camera* c : ScreenCamerasFromTop())
        if (c->SeesLayer(obj->layer())) return c;
    return nullptr;
}

std::optional<Vector2> WorldPointer::ScreenPointOf(GameObject* obj) {
    const BoxCollider* box = obj ? obj->GetComponent<BoxCollider>() : nullptr;
    const Camera* camera = box ? CameraShowing(obj) : nullptr;
    if (!camera) return std::nullopt;
    const Vector3 p = camera->WorldToScreenPoint(box->worldCenter());
    const Rect view = camera->pixelRect();
    const bool inDepth = p.z >= camera->nearClipPlane && p.z <= camera->farClipPlane;
    // The far edges count as inside, so an object exactly at the border keeps its place.
    const bool inView =
        p.x >= view.x && p.x <= view.x + view.width && p.y >= view.y && p.y <= view.y + view.height;
    if (!inDepth || !inView) return std::nullopt;
    return Vector2{p.x, p.y};
}

GameObject* WorldPointer::HitTest(Vector2 point) {
    for (const Camera* c : ScreenCamerasFromTop()) {
        if (!c->pixelRect().Contains(point)) continue;
        const Ray ray = c->ScreenPointToRay(point);
        // From the near plane to the far one: a perspective ray off the axis runs longer.
        const float along = Vector3::Dot(ray.direction, c->transform()->forward());
        const float reach = along > 1e-6f ? (c->farClipPlane - c->nearClipPlane) / along : 0;
        RaycastHit hit;
        if (Physics::Raycast(ray, hit, reach, c->cullingMask)) return hit.gameObject;
    }
    return nullptr;
}

void WorldPointer::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AddScreenPointProvider([](GameObject* obj) { return ScreenPointOf(obj); });
    AddWorldHitTest([](Vector2 point) { return HitTest(point); });
}

}  // namespace engine
