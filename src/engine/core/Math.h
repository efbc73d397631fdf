// Small value types shared by the engine and the game: vectors, rotations, colours, rectangles.
// They are ours so that game code never sees a maths library's types; the rotation and matrix
// arithmetic behind them is glm's (Math.cpp).
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

namespace Mathf {
// The two factors below are exact inverses up to rounding: 90 * Deg2Rad is about 1.5708, and
// multiplying that by Rad2Deg gives 90 again.
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The upper limit is applied last, so it wins when the limits are swapped: Clamp(5, 10, 0) gives
// 0.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Stops at both ends, so Lerp(10, 20, 1.5) is 20, where LerpUnclamped goes on to 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance grows with the larger operand but never falls below 1e-6. Near 1000 it is 0.001,
// so 1000 and 1000.0005 match; near zero the floor takes over, so 0 and 5e-7 match too.
inline bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares the components exactly, with no tolerance; results of arithmetic that should be
    // nearly equal need Approximately or a Distance test.
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed wherever a Vector3 is wanted and lands on the z = 0
    // plane. The way back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // The divisor is not tested, and dividing by zero gives infinities or NaN; normalized() checks
    // the length before it divides.
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3&) const = default;
    explicit operator Vector2() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Spares the square root when lengths are only compared; the limit must then be squared as
    // well, 25 for a distance of 5.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    // (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). A vector too short to have a usable
    // direction gives zero instead of a division by almost nothing, so callers must be ready for a
    // result that is not of unit length.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-12f ? *this / m : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: right cross up is forward, (0, 0, 1), and up cross
    // right is its negative.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // A t outside 0 to 1 runs past the ends: from x = 0 to x = 10, t = 1.2 gives 12.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

// Rotation as a unit quaternion; Euler angles in degrees, applied Z, then X, then Y.
struct Quaternion {
    // The defaults are the identity, no turn at all, not four zeros, which would be no rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // For unit quaternions this is the cosine of half the angle between them, up to sign: q and -q
    // are the same rotation but give opposite signs.
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(Quaternion a, Quaternion b);
    Vector3 eulerAngles() const;
    // The product and the turn of a vector stay inline: they run for every object of every
    // frame, and a call into glm's costs more than the arithmetic.
    Quaternion operator*(Quaternion o) const {
        // The right-hand factor turns first: (a * b) * v equals a * (b * v), so a parent's
        // rotation stands on the left of its child's.
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Gives q v q^-1 with two cross products, and holds for unit quaternions only. A quarter turn
    // about z, (0, 0, 0.707, 0.707), on (1, 0, 0) makes t = (0, 1.414, 0); t * w adds (0, 1, 0),
    // the last cross product adds (-1, 0, 0), and the result is (0, 1, 0).
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // The conjugate: the inverse of a unit quaternion, which every rotation here is.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;
};

// Channels are floats where 1 is full strength; nothing here clamps them. A default colour is
// opaque white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    // Scales alpha with the rest, so white * 0.5 is a half-transparent grey, not an opaque one.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    static Color LerpUnclamped(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Black with no alpha, so a blend from here to white passes through grey: halfway is (0.5,
    // 0.5, 0.5, 0.5).
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    // The low edges belong to the rectangle and the high edges do not, so neighbours never both
    // claim a point: with x ranges 0 to 10 and 10 to 20, x = 10 is in the second only. A zero or
    // negative size contains nothing.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
};

// Column-major 4x4 matrix for object-to-world transforms.
struct Matrix4x4 {
    // The element at row r, column c is m[c * 4 + r]; the default is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
};

}  // namespace engine
