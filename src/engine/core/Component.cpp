/*
 * Carries the parts of a component that reach beyond its own fields. Name, tag and transform come
 * from the object, with empty or null answers while none is attached. Coroutines are started with
 * the scheduler and delayed calls are scheduled with the world, both under this component as
 * owner. Switching a component on or off decides here whether its enable hooks run.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Delayed calls live with the world's frame; see World.cpp.
void ScheduleInvoke(Component* owner, std::function<void()> fn, float delay, float interval);
void CancelInvokes(const Component* owner);
bool HasInvokes(const Component* owner);

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Returned by reference, so the empty name has to outlive the call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->tag() : empty;
}

bool Component::CompareTag(const std::string& t) const {
    return gameObject_ && gameObject_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    // Set before the hooks run: AudioSource::OnEnable, for one, may call Play, which checks
    // isActiveAndEnabled.
    enabled_ = on;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !IsAlive()) return;
    // enableCalled_ keeps the hooks paired, so OnDisable runs here only after an OnEnable.
    if (on && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

CoroutineId Component::StartCoroutine(Coroutine c) {
    // A destroyed component gets 0 and the coroutine is dropped unstarted.
    if (!IsAlive()) return 0;
    return CoroutineScheduler::Start(this, std::move(c));
}

void Component::StopCoroutine(CoroutineId id) { CoroutineScheduler::Stop(id); }
void Component::StopAllCoroutines() { CoroutineScheduler::StopAll(this); }

void Component::Invoke(std::function<void()> fn, float seconds) {
    ScheduleInvoke(this, std::move(fn), seconds, -1);
}
void Component::InvokeRepeating(std::function<void()> fn, float seconds, float interval) {
    ScheduleInvoke(this, std::move(fn), seconds, interval);
}
void Component::CancelInvoke() { CancelInvokes(this); }
bool Component::IsInvoking() const { return HasInvokes(this); }

}  // namespace engine
