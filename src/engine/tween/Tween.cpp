/*
 * Starts tweens and answers questions about them, keeping no state of its own: the tweens live in
 * the shared TweenSystem. Each starter packs its values into TweenValue, so one Add serves all
 * kinds, and wraps the result in a handle typed by what is being animated. Tweens that change an
 * object go through StartOn, and those that only produce values go through StartValue.
 */
#include "engine/tween/Tween.h"

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Needs a living target: without one nothing is added and the caller gets an empty handle. The
// start value is passed empty, as the callers name only the end.
template <typename T>
TweenHandle<T> StartOn(TweenKind kind, GameObject* target, TweenValue to, float time) {
    if (!target || !target->IsAlive()) return {};
    return TweenHandle<T>(TweenSystem::Instance().Add(kind, target, {}, to, time));
}

template <typename T>
TweenHandle<T> StartValue(TweenKind kind, GameObject* owner, T from, T to, float time) {
    // Unlike StartOn, a null owner is accepted and the tween then runs unowned; only an owner that
    // is no longer alive prevents the start.
    if (owner && !owner->IsAlive()) return {};
    return TweenHandle<T>(
        TweenSystem::Instance().Add(kind, owner, PackTweenValue(from), PackTweenValue(to), time));
}

}  // namespace

TweenHandle<Vector3> Tween::Move(GameObject* target, Vector3 to, float time) {
    return StartOn<Vector3>(TweenKind::Move, target, PackTweenValue(to), time);
}

TweenHandle<Vector3> Tween::MoveLocal(GameObject* target, Vector3 to, float time) {
    return StartOn<Vector3>(TweenKind::MoveLocal, target, PackTweenValue(to), time);
}

TweenHandle<Vector2> Tween::MoveAnchored(GameObject* target, Vector2 to, float time) {
    // Anchored positions need a RectTransform, so other objects get an empty handle. A null target
    // skips this test, which would dereference it, and is turned down by StartOn.
    if (target && !dynamic_cast<RectTransform*>(target->transform())) return {};
    return StartOn<Vector2>(TweenKind::MoveAnchored, target, PackTweenValue(to), time);
}

TweenHandle<Vector3> Tween::Scale(GameObject* target, Vector3 to, float time) {
    return StartOn<Vector3>(TweenKind::Scale, target, PackTweenValue(to), time);
}

TweenHandle<Quaternion> Tween::Rotate(GameObject* target, Vector3 eulerTo, float time) {
    return StartOn<Quaternion>(TweenKind::Rotate, target,
                               PackTweenValue(Quaternion::Euler(eulerTo)), time);
}

TweenHandle<Quaternion> Tween::RotateAdd(GameObject* target, Vector3 eulerBy, float time) {
    // The angles are packed as they are, not as a Quaternion as in Rotate, because a quaternion
    // cannot tell a full turn from no turn.
    return StartOn<Quaternion>(TweenKind::RotateAdd, target, PackTweenValue(eulerBy), time);
}

TweenHandle<float> Tween::Value(GameObject* owner, float from, float to, float time) {
    return StartValue(TweenKind::Float, owner, from, to, time);
}

TweenHandle<Vector2> Tween::Value(GameObject* owner, Vector2 from, Vector2 to, float time) {
    return StartValue(TweenKind::Vector2, owner, from, to, time);
}

TweenHandle<Vector3> Tween::Value(GameObject* owner, Vector3 from, Vector3 to, float time) {
    return StartValue(TweenKind::Vector3, owner, from, to, time);
}

// Inside Tween the plain name Color means this function, so the type has to be written
// engine::Color.
TweenHandle<engine::Color> Tween::Color(GameObject* owner, engine::Color from, engine::Color to,
                                        float time) {
    return StartValue(TweenKind::Color, owner, from, to, time);
}

void Tween::Cancel(uint64_t id) { TweenSystem::Instance().Cancel(id); }
void Tween::Cancel(GameObject* target) { TweenSystem::Instance().Cancel(target); }
bool Tween::IsRunning(uint64_t id) {
    const TweenData* t = TweenSystem::Instance().Find(id);
    // A tween whose owner is gone can still be found by id, but counts as stopped; an unowned one
    // runs for as long as it is found.
    return t && (!t->owned || t->target);
}
bool Tween::IsTweening(GameObject* target) { return TweenSystem::Instance().IsTweening(target); }
size_t Tween::Count() { return TweenSystem::Instance().Count(); }

}  // namespace engine
