// Starts and stops tweens: timed changes of a position, scale, rotation or plain value,
// eased, optionally delayed, looped or speed-based, with update and completion calls.
// A tween holds its target weakly and ends silently when the target is destroyed. The
// default curve is ease-out quad (Ease::Default).
//
// Rotate goes to an absolute local rotation by slerp, the shortest way round; RotateAdd turns
// by angles relative to where the object is (any amount, e.g. a full 360), step by step, so it
// composes with other rotation changes.
//
// See TweenSystem.h for when in the frame a tween advances and completes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Tween {
public:
    // Transform tweens start from the target's values when they start. A null target (or,
    // for MoveAnchored, one without a RectTransform) makes no tween: the handle is inert.
    static TweenHandle<Vector3> Move(GameObject* target, Vector3 to, float time);
    static TweenHandle<Vector3> MoveLocal(GameObject* target, Vector3 to, float time);
    static TweenHandle<Vector2> MoveAnchored(GameObject* target, Vector2 to, float time);
    static TweenHandle<Vector3> Scale(GameObject* target, Vector3 to, float time);
    static TweenHandle<Quaternion> Rotate(GameObject* target, Vector3 eulerTo, float time);
    static TweenHandle<Quaternion> RotateAdd(GameObject* target, Vector3 eulerBy, float time);

    // Value tweens only report through OnUpdate. The owner ties the tween's life to an object
    // (destroying it ends the tween silently, Cancel(owner) stops it); it may be null.
    static TweenHandle<float> Value(GameObject* owner, float from, float to, float time);
    static TweenHandle<Vector2> Value(GameObject* owner, Vector2 from, Vector2 to, float time);
    static TweenHandle<Vector3> Value(GameObject* owner, Vector3 from, Vector3 to, float time);
    static TweenHandle<engine::Color> Color(GameObject* owner, engine::Color from, engine::Color to,
                                            float time);

    // Stops without calling completion.
    static void Cancel(uint64_t id);
    static void Cancel(GameObject* target);
    static bool IsRunning(uint64_t id);
    static bool IsTweening(GameObject* target);
    static size_t Count();
};

}  // namespace engine
