#include "engine/render/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

TILERISE_COMPONENT(BoxCollider);

namespace {

float Determinant3(const Matrix4x4& m) {
    return Vector3::Dot(Vector3::Cross({m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}),
                        {m.m[8], m.m[9], m.m[10]});
}

}  // namespace

std::optional<BoxCollider::Entry> BoxCollider::Intersect(const Ray& ray) const {
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    // A box squashed flat (a tile scaled to nothing while it pops in) cannot be hit; its
    // inverse would not exist either.
    if (std::fabs(Determinant3(toWorld)) < 1e-12f) return std::nullopt;
    const Matrix4x4 toLocal = toWorld.inverse();
    // The local direction keeps its length, so that distances along it are world distances.
    const Vector3 o = toLocal.MultiplyPoint(ray.origin);
    const Vector3 d = toLocal.MultiplyVector(ray.direction);
    const Vector3 half = Vector3::Scale(size, {0.5f, 0.5f, 0.5f});
    const float lo[3] = {center.x - std::fabs(half.x), center.y - std::fabs(half.y),
                         center.z - std::fabs(half.z)};
    const float hi[3] = {center.x + std::fabs(half.x), center.y + std::fabs(half.y),
                         center.z + std::fabs(half.z)};
    const float po[3] = {o.x, o.y, o.z};
    const float pd[3] = {d.x, d.y, d.z};
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(pd[i]) < 1e-12f) {
            if (po[i] < lo[i] || po[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t0 = (lo[i] - po[i]) / pd[i];
        float t1 = (hi[i] - po[i]) / pd[i];
        float enteringSign = -1;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            enteringSign = 1;
        }
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = enteringSign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    if (axis < 0 || tNear < 0) return std::nullopt;
    Vector3 localNormal;
    (axis == 0 ? localNormal.x : axis == 1 ? localNormal.y : localNormal.z) = sign;
    // Normals go through the inverse transpose, so a stretched box keeps them square to its faces.
    const Vector3 n{
        toLocal.m[0] * localNormal.x + toLocal.m[1] * localNormal.y + toLocal.m[2] * localNormal.z,
        toLocal.m[4] * localNormal.x + toLocal.m[5] * localNormal.y + toLocal.m[6] * localNormal.z,
        toLocal.m[8] * localNormal.x + toLocal.m[9] * localNormal.y +
            toLocal.m[10] * localNormal.z};
    return Entry{tNear, n.normalized()};
}

Vector3 BoxCollider::worldCenter() const { return transform()->TransformPoint(center); }

void BoxCollider::Properties(PropertyVisitor& v) {
    v("center", center);
    v("size", size);
}

}  // namespace engine
