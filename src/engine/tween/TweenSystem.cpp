/*
 * Stores tweens in reusable slots and advances them once per frame. Adding one fills a slot and
 * appends its id to the start order; the update walks that order, and each step adds the frame's
 * delta, waits out the delay, captures the start values once, turns the elapsed time into a cycle
 * and a fraction, applies the eased value and then runs the callbacks. Ids pair a slot with its
 * generation, so freeing a slot invalidates them at once, while the callbacks themselves are
 * released only when the pass is over.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Slack when comparing accumulated frame time with a tween's time: far below one frame,
// far above the rounding of float frame times.
constexpr double kSlack = 1e-5;

// How many of the four packed floats a kind uses; RotateAdd has three because it stores Euler
// angles, not a quaternion.
int Components(TweenKind kind) {
    switch (kind) {
        case TweenKind::Float:
            return 1;
        case TweenKind::MoveAnchored:
        case TweenKind::Vector2:
            return 2;
        case TweenKind::Move:
        case TweenKind::MoveLocal:
        case TweenKind::Scale:
        case TweenKind::RotateAdd:
        case TweenKind::Vector3:
            return 3;
        case TweenKind::Rotate:
        case TweenKind::Color:
            return 4;
    }
    return 4;
}

// Slerp that keeps going past the ends, so overshooting curves overshoot the turn too.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    // A quaternion and its negation are the same rotation; flipping b takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) is close to zero and the divisions below lose
    // precision, so they are blended linearly.
    if (d > 0.9995f)
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    float theta = std::acos(std::min(d, 1.0f));
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb,
                      a.w * sa + b.w * sb}
        .normalized();
}

// The length that a speed is divided into. RotateAdd measures the angles themselves, so a full
// turn about one axis counts as 360 although it ends where it began.
float Distance(const TweenData& t) {
    if (t.kind == TweenKind::Rotate)
        return Quaternion::Angle(UnpackTweenValue<Quaternion>(t.from),
                                 UnpackTweenValue<Quaternion>(t.to));
    float sum = 0;
    for (int k = 0; k < Components(t.kind); ++k) {
        float d = t.kind == TweenKind::RotateAdd ? t.to.v[k] : t.to.v[k] - t.from.v[k];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Generation in the high half, index + 1 in the low half, so that no id is 0: generation 1 in slot
// 0 gives 0x100000001, and the slot's next tween 0x200000001.
uint64_t MakeId(uint32_t generation, size_t index) {
    return (static_cast<uint64_t>(generation) << 32) | static_cast<uint64_t>(index + 1);
}

}  // namespace

TweenSystem& TweenSystem::Instance() {
    static TweenSystem system;
    static bool added = false;
    if (!added) {
        World::AddSystem(&system);
        added = true;
    }
    return system;
}

uint64_t TweenSystem::Add(TweenKind kind, GameObject* target, TweenValue from, TweenValue to,
                          float time) {
    size_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = slots_.size();
        slots_.emplace_back();
    }
    TweenData& t = slots_[index];
    // The generation must survive the wipe of the slot, or ids of its earlier tweens could match
    // again.
    const uint32_t generation = t.generation;
    t = TweenData{};
    t.generation = generation;
    t.live = true;
    t.kind = kind;
    t.owned = target != nullptr;
    t.target = target;
    t.transform = target ? target->transform() : nullptr;
    // An interface object is made with its RectTransform; the flag spares a cast per tween.
    t.rect = target && target->isRect() ? static_cast<RectTransform*>(t.transform) : nullptr;
    t.from = from;
    t.to = to;
    // A negative, infinite or NaN time becomes 0, which keeps the cycle arithmetic in Step finite.
    t.duration = std::isfinite(time) ? std::max(time, 0.0f) : 0.0f;
    t.createdFrame = Time::frameCount;
    const uint64_t id = MakeId(generation, index);
    order_.push_back(id);
    return id;
}

TweenData* TweenSystem::Find(uint64_t id) {
    const uint64_t low = id & 0xffffffffu;
    if (low == 0 || low > slots_.size()) return nullptr;
    TweenData& t = slots_[low - 1];
    if (!t.live || t.generation != static_cast<uint32_t>(id >> 32)) return nullptr;
    return &t;
}

void TweenSystem::Cancel(uint64_t id) {
    if (Find(id)) Free(IndexOf(id));
}

void TweenSystem::Cancel(const GameObject* target) {
    if (!target) return;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && slots_[i].target.Get() == target) Free(i);
}

bool TweenSystem::IsTweening(const GameObject* target) const {
    if (!target) return false;
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const TweenData& t) { return t.live && t.target.Get() == target; });
}

// A tween whose target was destroyed stays live until its next step frees it, so it is left out
// here already.
bool TweenSystem::Running(const TweenData& t) { return t.live && (!t.owned || t.target); }

size_t TweenSystem::Count() const {
    return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), Running));
}

void TweenSystem::Free(size_t index) {
    // Ending the id comes first and is never deferred: even in the middle of a step, Find fails
    // for it from here on.
    TweenData& t = slots_[index];
    t.live = false;
    ++t.generation;
    if (stepping_) {
        // Its callbacks may be running right now; they are released after the step.
        freedInStep_.push_back(static_cast<uint32_t>(index));
        return;
    }
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
    t.target.Reset();
    free_.push_back(static_cast<uint32_t>(index));
}

void TweenSystem::Update() {
    stepping_ = true;
    // Steps and drops ended tweens from the order in one pass; tweens started by callbacks
    // were appended past n and wait for the next frame.
    const size_t n = order_.size();
    // Surviving ids are moved down over dropped ones; kept never exceeds k, so no unread id is
    // overwritten. The loop runs to the current size, not n, so that ids appended by callbacks are
    // kept too.
    size_t kept = 0;
    for (size_t k = 0; k < order_.size(); ++k) {
        const uint64_t id = order_[k];
        const TweenData* t = Find(id);
        if (!t) continue;
        if (k < n && t->createdFrame != Time::frameCount) {
            Step(IndexOf(id));
            // The step may have ended the tween, so it is looked up again before its id is kept.
            if (!Find(id)) continue;
        }
        order_[kept++] = id;
    }
    order_.resize(kept);
    stepping_ = false;
    for (uint32_t index : freedInStep_) {
        TweenData& t = slots_[index];
        t.onUpdate = nullptr;
        t.onComplete = nullptr;
        t.target.Reset();
        free_.push_back(index);
    }
    freedInStep_.clear();
}

void TweenSystem::Reset() {
    // Cleared first so that Free releases callbacks and targets immediately. The lists are emptied
    // before the loop because it puts each slot on the free list, which must hold no index twice.
    // Generations carry on, so old ids stay dead.
    stepping_ = false;
    freedInStep_.clear();
    free_.clear();
    order_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].live)
            Free(i);
        else
            free_.push_back(static_cast<uint32_t>(i));
    }
}

void TweenSystem::Begin(TweenData& t) {
    t.started = true;
    switch (t.kind) {
        case TweenKind::Move:
            t.from = PackTweenValue(t.transform->position());
            break;
        case TweenKind::MoveLocal:
            t.from = PackTweenValue(t.transform->localPosition);
            break;
        case TweenKind::MoveAnchored:
            t.from = PackTweenValue(t.rect->anchoredPosition);
            break;
        case TweenKind::Scale:
            t.from = PackTweenValue(t.transform->localScale);
            break;
        case TweenKind::Rotate:
            t.from = PackTweenValue(t.transform->localRotation);
            break;
        case TweenKind::RotateAdd:
            t.appliedEase = 0;
            break;
        case TweenKind::Float:
        case TweenKind::Vector2:
        case TweenKind::Vector3:
        case TweenKind::Color:
            break;
    }
    // Needs the start values read above: from (0, 0, 0) to (3, 4, 0) at speed 10 takes 5 / 10 =
    // 0.5 s. A distance of 0 gives a duration of 0.
    if (t.speed > 0) t.duration = Distance(t) / t.speed;
}

TweenValue TweenSystem::Apply(TweenData& t, float eased) {
    TweenValue now;
    if (t.kind == TweenKind::Rotate) {
        Quaternion a = UnpackTweenValue<Quaternion>(t.from);
        Quaternion b = UnpackTweenValue<Quaternion>(t.to);
        // The ends are assigned directly, so the final rotation is exactly the requested one, free
        // of slerp rounding.
        Quaternion q = eased == 1 ? b : eased == 0 ? a : SlerpUnclamped(a, b, eased);
        t.transform->localRotation = q;
        return PackTweenValue(q);
    }
    if (t.kind == TweenKind::RotateAdd) {
        // Undo the part of the turn applied so far and apply the new part, so rotations
        // set by others in between are kept.
        Vector3 by = UnpackTweenValue<Vector3>(t.to);
        // With a turn of 90 degrees about one axis, going from 0.25 to 0.5 takes back 22.5 degrees
        // and applies 45.
        Quaternion undo = Quaternion::Euler(by * t.appliedEase).inverse();
        Quaternion q =
            (t.transform->localRotation * undo * Quaternion::Euler(by * eased)).normalized();
        t.transform->localRotation = q;
        t.appliedEase = eased;
        return PackTweenValue(q);
    }
    // The end value is copied rather than computed, to avoid rounding. Eased values beyond 1
    // extrapolate: from 0 to 10 at 1.1 gives 11.
    for (int k = 0; k < Components(t.kind); ++k)
        now.v[k] = eased == 1 ? t.to.v[k] : t.from.v[k] + (t.to.v[k] - t.from.v[k]) * eased;
    switch (t.kind) {
        case TweenKind::Move:
            t.transform->set_position(UnpackTweenValue<Vector3>(now));
            break;
        case TweenKind::MoveLocal:
            t.transform->localPosition = UnpackTweenValue<Vector3>(now);
            break;
        case TweenKind::MoveAnchored:
            t.rect->anchoredPosition = UnpackTweenValue<Vector2>(now);
            break;
        case TweenKind::Scale:
            t.transform->localScale = UnpackTweenValue<Vector3>(now);
            break;
        default:
            break;
    }
    return now;
}

void TweenSystem::Step(size_t index) {
    // The reference stays valid while callbacks add tweens, because appending to a deque does not
    // move its elements.
    TweenData& t = slots_[index];
    if (t.owned && !t.target) return Free(index);
    t.elapsed += t.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    if (t.elapsed + kSlack < t.delay) return;
    if (!t.started) Begin(t);

    // Time beyond the delay counts towards the first cycle; the slack can let a tween start a hair
    // early, hence the floor at 0.
    const double active = std::max(0.0, t.elapsed - t.delay);
    double cycle = 0;
    double fraction = 1;
    bool finished;
    if (t.duration > 0) {
        // With duration 0.5 and two ping-pong cycles, 0.6 s is cycle 1 at fraction 0.2, reversed
        // to 0.8. At 1.0 s the tween is finished: cycle is held at 1 and fraction at 1, reversed
        // to 0, so it ends on its start value.
        cycle = std::floor((active + kSlack) / t.duration);
        finished = t.cycles >= 0 && cycle >= t.cycles;
        if (finished)
            cycle = t.cycles - 1;
        else
            fraction = std::clamp((active - cycle * t.duration) / t.duration, 0.0, 1.0);
    } else {
        // Without a duration all cycles are over at once; an endless tween stays at fraction 1 and
        // is applied again each frame.
        finished = t.cycles >= 0;
        if (finished) cycle = t.cycles - 1;
    }
    if (t.pingPong && (static_cast<int64_t>(cycle) & 1)) fraction = 1 - fraction;

    const uint32_t generation = t.generation;
    TweenValue now = Apply(t, Evaluate(t.ease, static_cast<float>(fraction)));
    if (t.onUpdate) t.onUpdate(now);
    // The update call may have cancelled this tween or destroyed its target.
    if (!t.live || t.generation != generation) return;
    if (t.owned && !t.target) return Free(index);
    if (!finished) return;
    // Freed before the call, so the completion callback already sees this tween as ended. The
    // function is still there to call because Free defers its release during a step; Step must
    // therefore run only from Update.
    Free(index);
    if (t.onComplete) t.onComplete();
}

}  // namespace engine
