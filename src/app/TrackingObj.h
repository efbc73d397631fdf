// Makes an object follow another one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// A pooled effect played on a sliding tile must move with the tile, and must stop following
// once the tile is put away, or it would jump to wherever the pool later places that tile.
// Following ends for good when the target goes inactive (unless ActiveCheck asks to follow
// regardless); switching the target on again does not resume it.
class TrackingObj : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    bool ActiveCheck = false;

    void SetTartget(engine::GameObject* _target, bool _activeCheck);
    // After the frame's updates and tweens, so the follower is where its target ended up.
    void LateUpdate() override;
};
