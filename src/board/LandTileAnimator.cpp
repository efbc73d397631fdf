/*
 * Plays a tile's slide and pop as tweens. setPosition stores the end points, animatePositionChange
 * starts the slide, and isAnimationFinished then stays false until the tween's completion
 * callback. The pop leaves that flag alone.
 */
#include "board/LandTileAnimator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

TILERISE_COMPONENT(LandTileAnimator);

using engine::Ease;
using engine::Tween;
using engine::Vector3;

void LandTileAnimator::Awake() {
    _transform = transform();
    oldPosition = newPosition = transform()->position();
    isAnimationFinished = true;
}

void LandTileAnimator::setPosition(Vector3 sourcePosition, Vector3 targetPosition) {
    oldPosition = sourcePosition;
    newPosition = targetPosition;
}

void LandTileAnimator::animatePositionChange() {
    if (!(oldPosition == newPosition)) {
        isAnimationFinished = false;
        Tween::Move(gameObject(), newPosition, kSlideSeconds)
            .SetEase(Ease::OutSine)
            .OnComplete([this] { animationFinished(); });
    }
    // Equal positions make a repeated call do nothing until setPosition stores a new pair.
    oldPosition = newPosition;
}

void LandTileAnimator::animationFinished() { isAnimationFinished = true; }

void LandTileAnimator::entryAnimation() {
    // Growing to 1.2 and settling back take 0.2 seconds each, 0.4 in total.
    Tween::Scale(gameObject(), Vector3::one() * kPopScale, kPopSeconds)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { entryAnimationCallback(); });
}

void LandTileAnimator::entryAnimationCallback() {
    Tween::Scale(gameObject(), Vector3::one(), kPopSeconds).SetEase(Ease::OutBack);
}

void LandTileAnimator::hideAnimation(int) {
    // entryAnimation sets no starting scale, so a leftover one is cleared first.
    transform()->localScale = Vector3::one();
    entryAnimation();
}
