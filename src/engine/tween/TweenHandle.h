// What a tween starter returns: a small descriptor to chain settings on,
//   Tween::Scale(tile, {1.2f, 1.2f, 1.2f}, 0.1f).SetEase(Ease::OutBack).OnComplete(...);
// and whose id stops it later. It holds only the id, so a handle kept after its tween ended
// (or one from a starter that made no tween) changes nothing. T is what OnUpdate receives.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/tween/TweenSystem.h"

namespace engine {

template <typename T>
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    // 0 when the starter made no tween.
    uint64_t id() const { return id_; }
    operator uint64_t() const { return id_; }

    TweenHandle& SetEase(Ease ease) {
        if (TweenData* t = Data()) t->ease = ease;
        return *this;
    }
    // Seconds to wait, counted from the tween's first advancing frame, before it starts; the
    // start values are read when the wait is over.
    TweenHandle& SetDelay(float seconds) {
        if (TweenData* t = Data()) t->delay = seconds > 0 ? seconds : 0;
        return *this;
    }
    // Units (or degrees for rotations) per second instead of a time: the time becomes
    // distance / speed when the tween starts. A speed of zero or less is ignored.
    TweenHandle& SetSpeed(float unitsPerSecond) {
        if (TweenData* t = Data()) t->speed = unitsPerSecond > 0 ? unitsPerSecond : 0;
        return *this;
    }
    // How many times the tween runs (1 by default; -1 for ever). Each cycle restarts from the
    // start values unless ping-pong is set; an endless tween never completes.
    TweenHandle& SetLoops(int cycles) {
        if (TweenData* t = Data()) t->cycles = cycles < 0 ? -1 : cycles == 0 ? 1 : cycles;
        return *this;
    }
    // Every second cycle runs back from the end values to the start values.
    TweenHandle& SetLoopPingPong() {
        if (TweenData* t = Data()) t->pingPong = true;
        return *this;
    }
    // Advances by real frame time, so it keeps running while the game is paused.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true) {
        if (TweenData* t = Data()) t->ignoreTimeScale = ignore;
        return *this;
    }
    // Called after each step with the value just applied.
    TweenHandle& OnUpdate(std::function<void(T)> fn) {
        if (TweenData* t = Data()) {
            if (fn)
                t->onUpdate = [fn = std::move(fn)](const TweenValue& v) {
                    fn(UnpackTweenValue<T>(v));
                };
            else
                t->onUpdate = nullptr;
        }
        return *this;
    }
    // Called once, after the last value is applied; never for a cancelled tween or one whose
    // target was destroyed.
    TweenHandle& OnComplete(std::function<void()> fn) {
        if (TweenData* t = Data()) t->onComplete = std::move(fn);
        return *this;
    }

private:
    TweenData* Data() const { return id_ ? TweenSystem::Instance().Find(id_) : nullptr; }

    uint64_t id_ = 0;
};

}  // namespace engine
