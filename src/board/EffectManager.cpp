/*
 * Fills the effect pool at start and hands out idle effects from it. Init prepares the holder
 * first, because the copies are created under it, and then stocks the kinds through MakeEffect.
 * GetEffect comes back to MakeEffect when it finds nothing idle.
 */
#include "board/EffectManager.h"

#include "app/ResourceManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"

TILERISE_COMPONENT(EffectManager);

using engine::GameObject;

// Sixteen is one effect for each cell of the 4×4 board.
int EffectManager::PooledAtStart(eEffectType _type) {
    switch (_type) {
        case NonClickArea_effect:
        case ClickArea_effect:
        case tile_destroy:
            return 16;
        case item4Effect:
        case tile_destroysingle:
            return 5;
        case max:
            break;
    }
    return 0;
}

void EffectManager::Init() {
    engine::Transform* root = transform()->Find("EffectRoot");
    if (!root) {
        root = GameObject::Create("EffectRoot", transform())->transform();
        root->localPosition = engine::Vector3::zero();
        root->localRotation = engine::Quaternion::identity();
        root->localScale = engine::Vector3::one();
    }
    mEffectRoot = root;
    for (int kind = 0; kind < max; ++kind) {
        const auto type = static_cast<eEffectType>(kind);
        CreateEffect(type, PooledAtStart(type));
    }
    ManagerBase::Init();
}

// Switched off before it is listed, since GetEffect takes an inactive effect as idle.
GameObject* EffectManager::MakeEffect(eEffectType _type) {
    const engine::Template* tmpl = ResourceManager::Instance()->GetEffect(_type);
    GameObject* effect = tmpl ? engine::Instantiate(tmpl, mEffectRoot.Get()) : nullptr;
    if (effect) {
        effect->SetActive(false);
        EffectList[_type].emplace_back(effect);
    }
    return effect;
}

// Stops at the first failure, as a missing template would fail for the remaining copies too.
void EffectManager::CreateEffect(eEffectType _type, int _createCount) {
    for (int i = 0; i < _createCount; ++i)
        if (!MakeEffect(_type)) return;
}

// Nothing is reserved: two calls without switching the first effect on return the same object.
GameObject* EffectManager::GetEffect(eEffectType _type) {
    for (const engine::Ref<GameObject>& ref : EffectList[_type])
        if (GameObject* effect = ref.Get(); effect && !effect->activeSelf()) return effect;
    return MakeEffect(_type);
}

void EffectManager::OffAllEffect() {
    for (auto& [type, effects] : EffectList)
        for (const engine::Ref<GameObject>& ref : effects)
            if (GameObject* effect = ref.Get()) effect->SetActive(false);
}
