// The store of running tweens and the frame step that advances them. It runs as a frame system,
// after components and coroutines, so a frame's tweens see the positions its updates set.
//
// Frame rule: a tween first advances in the frame after the one in which it was started, by that
// frame's delta; it completes in the frame its time (plus delay) has elapsed, within a few
// microseconds so that float frame times never add a frame: at a fixed 1/60 s a 0.1 s tween
// completes in its sixth advancing frame. A tween of time 0 lands on its end in its first one.
//
// Tweens advance in the order they were started. They live in stable slots reused through a
// free list, so a steady stream of tweens allocates nothing per frame. A slot freed while callbacks
// run is reused only after the step, so a callback may cancel its own tween or start new ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenData.h"

namespace engine {

class TweenSystem final : public FrameSystem {
public:
    // The one system, added to the world's frame loop on first use.
    static TweenSystem& Instance();

    // A new tween with its kind, target (may be null for value tweens), values and time;
    // returns its id (never 0).
    uint64_t Add(TweenKind kind, GameObject* target, TweenValue from, TweenValue to, float time);
    // The live tween with this id, or null.
    TweenData* Find(uint64_t id);

    void Cancel(uint64_t id);
    void Cancel(const GameObject* target);
    bool IsTweening(const GameObject* target) const;
    size_t Count() const;

    void Update() override;
    void Reset() override;

private:
    TweenSystem() = default;
    void Step(size_t index);
    static size_t IndexOf(uint64_t id) { return static_cast<size_t>((id & 0xffffffffu) - 1); }
    void Begin(TweenData& t);
    TweenValue Apply(TweenData& t, float eased);
    void Free(size_t index);
    static bool Running(const TweenData& t);

    std::deque<TweenData> slots_;  // a deque: callbacks may add tweens while one is running
    std::vector<uint64_t> order_;  // ids in start order; ended ones are dropped after a step
    std::vector<uint32_t> free_;
    std::vector<uint32_t> freedInStep_;
    bool stepping_ = false;
};

}  // namespace engine
