#include "engine/core/Math.h"

#include <cstring>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::quat ToGlm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// Both are column-major, sixteen floats, so the copies are plain.
glm::mat4 ToGlm(const Matrix4x4& m) {
    glm::mat4 g;
    std::memcpy(&g[0][0], m.m, sizeof m.m);
    return g;
}
Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 m;
    std::memcpy(m.m, &g[0][0], sizeof m.m);
    return m;
}

// Angles read back lie in [0, 360); a hair under a full turn reads as none.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 359.9995f) r = 0;
    return r;
}

}  // namespace

// Applied z first, then x, then y: q = qy * qx * qz, the rotation glm calls YXZ.
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    const glm::quat q = glm::angleAxis(glm::radians(ey), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(glm::radians(ex), glm::vec3(1, 0, 0)) *
                        glm::angleAxis(glm::radians(ez), glm::vec3(0, 0, 1));
    return FromGlm(glm::normalize(q));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    // A zero axis gives a turn about nothing rather than NaNs.
    return FromGlm(glm::angleAxis(glm::radians(degrees), ToGlm(axis.normalized())));
}

Quaternion Quaternion::normalized() const {
    const glm::quat q = ToGlm(*this);
    if (glm::length(q) < 1e-12f) return identity();
    return FromGlm(glm::normalize(q));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), Mathf::Clamp01(t)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::fabs(glm::dot(ToGlm(a), ToGlm(b)));
    return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}

Vector3 Quaternion::eulerAngles() const {
    const glm::mat4 m = glm::mat4_cast(ToGlm(*this));
    float yaw, pitch, roll;
    // At the poles z and y turn about the same line and only their difference is known: the
    // whole turn is read as y, as a hand-set rotation there would be.
    if (std::fabs(m[2][1]) >= 0.99999f) {
        pitch = std::copysign(glm::half_pi<float>(), -m[2][1]);
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    } else {
        glm::extractEulerAngleYXZ(m, yaw, pitch, roll);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // The rotation's columns scaled in place: the same as translate * rotate * scale without
    // the two full products.
    glm::mat4 m = glm::mat4_cast(ToGlm(q));
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(ToGlm(t), 1);
    return FromGlm(m);
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    return FromGlm(ToGlm(*this) * ToGlm(o));
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const glm::vec4 r = ToGlm(*this) * glm::vec4(ToGlm(p), 1);
    if (r.w != 0 && r.w != 1) return FromGlm(glm::vec3(r) / r.w);
    return FromGlm(glm::vec3(r));
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return FromGlm(glm::vec3(ToGlm(*this) * glm::vec4(ToGlm(v), 0)));
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 m = ToGlm(*this);
    // A flattened object has no inverse: identity keeps NaNs out of the world.
    if (std::fabs(glm::determinant(m)) < 1e-20f) return Matrix4x4{};
    return FromGlm(glm::inverse(m));
}

}  // namespace engine
