/*
 * Copies the target's position onto this object once a frame, until the target is gone or is found
 * inactive with ActiveCheck off.
 */
#include "app/TrackingObj.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

TILERISE_COMPONENT(TrackingObj);

void TrackingObj::SetTartget(engine::GameObject* _target, bool _activeCheck) {
    Target = _target;
    ActiveCheck = _activeCheck;
}

void TrackingObj::LateUpdate() {
    engine::GameObject* target = Target.Get();
    if (!target) return;
    if (ActiveCheck || target->activeInHierarchy())
        transform()->set_position(target->transform()->position());
    else
        Target = nullptr;
}
