// The pooled particle effects of the board.
#pragma once

#include <map>
#include <vector>

#include "app/ManagerTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Merges, demolitions and boosters each play a short effect. They are made in advance, kept
// inactive under one holder that outlives the scenes, and handed out switched off; the
// caller places and switches one on, and the effect switches itself off when it has played,
// which is what returns it to the pool. A kind whose effects are all playing grows by one.
class EffectManager : public ManagerTemplate<EffectManager> {
public:
    enum eEffectType : int {
        NonClickArea_effect = 0,
        ClickArea_effect = 1,
        item4Effect = 2,
        tile_destroy = 3,
        tile_destroysingle = 4,
        max = 5,
    };

    engine::Ref<engine::Transform> mEffectRoot;
    std::map<eEffectType, std::vector<engine::Ref<engine::GameObject>>> EffectList;

    void Init() override;

    void CreateEffect(eEffectType _type, int _createCount);
    // The first idle effect of the kind (inactive); null without a template.
    engine::GameObject* GetEffect(eEffectType _type);
    void OffAllEffect();

    // How many of each kind are made at start.
    static int PooledAtStart(eEffectType _type);

private:
    engine::GameObject* MakeEffect(eEffectType _type);
};
