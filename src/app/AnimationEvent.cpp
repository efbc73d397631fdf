#include "app/AnimationEvent.h"

#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "progression/MissionManager.h"

TILERISE_COMPONENT(AnimationEvent);

void AnimationEvent::OnEnable() {
    transform()->set_localEulerAngles({0, 0, 0});
    Swing(0);
}

void AnimationEvent::OnDisable() {
    // A wiggle cut short leaves the button upright, and its end does not count.
    engine::Tween::Cancel(gameObject());
    transform()->set_localEulerAngles({0, 0, 0});
}

void AnimationEvent::Swing(int step) {
    if (step > 2) {
        OnCompleteRotation();
        return;
    }
    // Out by angle, across by twice that, back to upright: a quarter, a half, a quarter.
    const float by = step == 1 ? -2 * angle : angle;
    const float time = duration * (step == 1 ? 0.5f : 0.25f);
    engine::Tween::RotateAdd(gameObject(), {0, 0, by}, time)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([this, step] { Swing(step + 1); });
}

void AnimationEvent::OnCompleteRotation() {
    transform()->set_localEulerAngles({0, 0, 0});
    MissionManager* missions = MissionManager::Instance();
    if (!missions->isFirstUnlock) return;
    missions->isFirstUnlock = false;
    if (MainScene* lobby = SceneHandler::Instance()->mainScene()) lobby->PlayUnlockMissionEffect();
}

void AnimationEvent::Properties(engine::PropertyVisitor& v) {
    v("angle", angle);
    v("duration", duration);
}
