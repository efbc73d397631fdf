/*
 * Derives a pixel viewport, a view matrix and a projection from the camera's fields and its
 * object's transform, then uses those same values to map between screen points and world space.
 * Nothing is cached: each call computes them afresh, so a moved object or a changed field counts
 * at once. The static lookups choose among the scene's enabled cameras.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderTexture.h"

namespace engine {

TILERISE_COMPONENT(Camera);

Vector2 Camera::TargetSize() const {
    if (!targetTexture.empty())
        if (auto texture = RenderTexture::Get(targetTexture))
            return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return {static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())};
}

Rect Camera::pixelRect() const {
    const Vector2 size = TargetSize();
    // The viewport is clamped to the target, as a rect hanging off its edge draws only there.
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // Both edges are clamped, not the width: a rect with x 0.75 and width 0.5 on a target 1000
    // pixels wide gives x1 = 1, so 250 pixels rather than 500.
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x,
            std::max(0.0f, y1 - y0) * size.y};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::ViewMatrix() const {
    // The inverse of the camera's rotation and position (its scale plays no part), with z
    // negated so that the camera looks down -z as GL expects.
    const Transform* t = transform();
    // Unit length matters here, as the axes below are written straight into the matrix and would
    // otherwise scale the view.
    const Quaternion q = t->rotation().normalized();
    const Vector3 right = q * Vector3::right(), up = q * Vector3::up(),
                  fwd = q * Vector3::forward();
    const Vector3 p = t->position();
    Matrix4x4 v;
    v.m[0] = right.x;
    v.m[4] = right.y;
    v.m[8] = right.z;
    // The last column moves the camera's own position to the origin. Unrotated at (0, 0, -10), it
    // puts the world origin at view z = -10, ten units ahead.
    v.m[12] = -Vector3::Dot(right, p);
    v.m[1] = up.x;
    v.m[5] = up.y;
    v.m[9] = up.z;
    v.m[13] = -Vector3::Dot(up, p);
    v.m[2] = -fwd.x;
    v.m[6] = -fwd.y;
    v.m[10] = -fwd.z;
    v.m[14] = Vector3::Dot(fwd, p);
    return v;
}

Matrix4x4 Camera::ProjectionMatrix(float aspectRatio) const {
    const float n = nearClipPlane, f = farClipPlane;
    // Equal clip planes would divide by zero below, so a tiny range stands in; a zero orthographic
    // size is treated likewise.
    const float range = f - n != 0 ? f - n : 1e-6f;
    Matrix4x4 pm;
    if (orthographic) {
        const float halfH = orthographicSize != 0 ? orthographicSize : 1e-6f;
        const float halfW = halfH * aspectRatio;
        pm.m[0] = 1 / halfW;
        pm.m[5] = 1 / halfH;
        // Maps the near plane to -1 and the far plane to 1. With n = 1 and f = 3, view z = -1
        // gives 1 - 2 = -1 and z = -3 gives 3 - 2 = 1.
        pm.m[10] = -2 / range;
        pm.m[14] = -(f + n) / range;
    } else {
        const float cot =
            1 / std::tan(Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad / 2);
        pm.m[0] = cot / aspectRatio;
        pm.m[5] = cot;
        pm.m[10] = -(f + n) / range;
        // Makes w the distance ahead of the camera, so the divide by w shrinks what is far; m[15]
        // must be zero for w to hold nothing else.
        pm.m[11] = -1;
        pm.m[14] = -2 * f * n / range;
        pm.m[15] = 0;
    }
    return pm;
}

Ray Camera::ScreenPointToRay(Vector3 screenPx) const {
    const Rect r = pixelRect();
    const float nx = r.width > 0 ? (screenPx.x - r.x) / r.width * 2 - 1 : 0;
    const float ny = r.height > 0 ? (screenPx.y - r.y) / r.height * 2 - 1 : 0;
    // Undoing projection and view at depths -1 and 1 finds the points on the near and far planes
    // under one pixel, which serves both kinds of projection.
    const Matrix4x4 inv = (ProjectionMatrix(aspect()) * ViewMatrix()).inverse();
    const Vector3 nearPoint = inv.MultiplyPoint({nx, ny, -1});
    const Vector3 farPoint = inv.MultiplyPoint({nx, ny, 1});
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Rect r = pixelRect();
    const Matrix4x4 view = ViewMatrix();
    const Vector3 ndc = (ProjectionMatrix(aspect()) * view).MultiplyPoint(world);
    // View space looks down -z, so the sign is turned to make depth positive in front of the
    // camera.
    const float viewDepth = -view.MultiplyPoint(world).z;
    return {r.x + (ndc.x + 1) / 2 * r.width, r.y + (ndc.y + 1) / 2 * r.height, viewDepth};
}

Camera* Camera::main() {
    for (Camera* c : GameObject::FindObjectsOfType<Camera>())
        if (c->enabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = GameObject::FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::Properties(PropertyVisitor& v) {
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("depth", depth);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("cullingMask", cullingMask);
    // The rect travels as a list of four numbers; a list that comes back with another length
    // leaves the viewport unchanged.
    std::vector<float> r = {rect.x, rect.y, rect.width, rect.height};
    v("rect", r);
    if (r.size() == 4) rect = {r[0], r[1], r[2], r[3]};
    v("targetTexture", targetTexture);
}

}  // namespace engine
