/*
 * Switches its object off once a countdown in game time runs out. Show refills mfHideTime from
 * mf_HideTime and Update spends it. At zero Update does nothing, so an object switched on without
 * Show stays visible unless bPlayOnAwake is set.
 */
#include "app/HideEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

TILERISE_COMPONENT(HideEffect);

void HideEffect::OnEnable() {
    if (bPlayOnAwake) Show();
}

void HideEffect::Show() {
    mfHideTime = mf_HideTime;
    gameObject()->SetActive(true);
}

void HideEffect::OffHideAni() {
    mfHideTime = 0;
    gameObject()->SetActive(false);
}

void HideEffect::Update() {
    if (mfHideTime <= 0) return;
    mfHideTime -= engine::Time::deltaTime;
    if (mfHideTime <= 0) gameObject()->SetActive(false);
}

void HideEffect::Properties(engine::PropertyVisitor& v) {
    v("mf_HideTime", mf_HideTime);
    v("bPlayOnAwake", bPlayOnAwake);
}
