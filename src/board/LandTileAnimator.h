// The slide and the pop of one board tile.
#pragma once

#include "app/ManagerTemplate.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

// The board turns a move into a slide per tile and waits until every slide is over before it
// rebuilds the tiles, so each tile carries its own animator that knows where it slides and
// whether it has arrived. Spawned and merged tiles pop: a quick grow past full size and back.
// Every tile has an instance of its own; the class keeps the manager shape of its siblings
// but its single-instance access is never used.
class LandTileAnimator : public ManagerTemplate<LandTileAnimator> {
public:
    static constexpr float kSlideSeconds = 0.1f;
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kPopScale = 1.2f;

    engine::Transform* _transform = nullptr;
    engine::Vector3 growTile;
    float scaleSpeed = 0;
    // The slide to play, in world space.
    engine::Vector3 oldPosition;
    engine::Vector3 newPosition;
    bool isAnimationFinished = true;

    void Awake() override;

    void setPosition(engine::Vector3 sourcePosition, engine::Vector3 targetPosition);
    // Slides to newPosition unless the tile already stands there.
    void animatePositionChange();
    void animationFinished();
    bool isFinished() const { return isAnimationFinished; }

    // Grows past full size and settles back.
    void entryAnimation();
    void entryAnimationCallback();
    // The pop of a tile that received a merge, from full size.
    void hideAnimation(int _value);
};
