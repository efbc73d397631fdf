// One running tween as the tween system stores it: what it changes, between which values,
// over how long, and whom it tells. Handles edit it in place through its id.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class RectTransform;

enum class TweenKind : uint8_t {
    Move,          // world position
    MoveLocal,     // local position
    MoveAnchored,  // RectTransform::anchoredPosition
    Scale,         // local scale
    Rotate,        // local rotation to an absolute one
    RotateAdd,     // local rotation turned by angles, step by step
    Float,
    Vector2,
    Vector3,
    Color,
};

// Up to four floats: a float, a vector, a colour (r g b a) or a rotation (x y z w).
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

inline TweenValue PackTweenValue(float f) { return {{f, 0, 0, 0}}; }
inline TweenValue PackTweenValue(Vector2 p) { return {{p.x, p.y, 0, 0}}; }
inline TweenValue PackTweenValue(Vector3 p) { return {{p.x, p.y, p.z, 0}}; }
inline TweenValue PackTweenValue(Color c) { return {{c.r, c.g, c.b, c.a}}; }
inline TweenValue PackTweenValue(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }

template <typename T>
T UnpackTweenValue(const TweenValue& t);
template <>
inline float UnpackTweenValue<float>(const TweenValue& t) {
    return t.v[0];
}
template <>
inline Vector2 UnpackTweenValue<Vector2>(const TweenValue& t) {
    return {t.v[0], t.v[1]};
}
template <>
inline Vector3 UnpackTweenValue<Vector3>(const TweenValue& t) {
    return {t.v[0], t.v[1], t.v[2]};
}
template <>
inline Color UnpackTweenValue<Color>(const TweenValue& t) {
    return {t.v[0], t.v[1], t.v[2], t.v[3]};
}
template <>
inline Quaternion UnpackTweenValue<Quaternion>(const TweenValue& t) {
    return {t.v[0], t.v[1], t.v[2], t.v[3]};
}

struct TweenData {
    uint32_t generation = 1;  // bumped when the slot is freed, so old ids stop matching
    bool live = false;
    bool started = false;  // start values captured (after the delay)
    bool owned = false;    // ends silently when target goes
    bool pingPong = false;
    bool ignoreTimeScale = false;
    TweenKind kind = TweenKind::Float;
    Ease ease = Ease::Default;
    int cycles = 1;  // < 0: endless
    float duration = 0;
    float delay = 0;
    float speed = 0;  // > 0: duration is distance / speed, worked out at start
    int64_t createdFrame = 0;
    double elapsed = 0;     // seconds advanced, delay included
    float appliedEase = 0;  // RotateAdd: the part of the turn already applied
    Ref<GameObject> target;
    Transform* transform = nullptr;
    RectTransform* rect = nullptr;
    TweenValue from, to;  // RotateAdd keeps its angles in `to`
    std::function<void(const TweenValue&)> onUpdate;
    std::function<void()> onComplete;
};

}  // namespace engine
