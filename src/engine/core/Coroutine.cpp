/*
 * Runs coroutines as a list of runs, each a stack of nested coroutine frames with the innermost on
 * top. Start steps a new run at once; after that StepFrame and StepEndOfFrame resume it when its
 * wait is over. Step publishes the run in gCurrent, and the await_suspend functions use that to
 * record a wait or push a child coroutine. Stopping marks a run dead, and Sweep removes it later,
 * so the list keeps its shape while a coroutine stops itself or others.
 */
#include "engine/core/Coroutine.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

enum class WaitKind { Immediate, Frame, Seconds, Realtime, EndOfFrame, Until };

// The run owns the frames in stack and destroys them itself. While running is set, one of those
// frames is executing and must not be destroyed, so others may only set dead.
struct Run {
    CoroutineId id = 0;
    Component* owner = nullptr;
    std::weak_ptr<int> ownerToken;
    std::vector<coro::coroutine_handle<Coroutine::promise_type>> stack;
    WaitKind kind = WaitKind::Immediate;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> pred;
    bool running = false;
    bool dead = false;

    // Goes from the innermost frame outwards, so an awaited coroutine is gone before the one
    // awaiting it.
    void DestroyFrames() {
        while (!stack.empty()) {
            stack.back().destroy();
            stack.pop_back();
        }
    }
};

std::vector<std::unique_ptr<Run>> gRuns;
Run* gCurrent = nullptr;
CoroutineId gNextId = 1;

// The token is tested first because owner may dangle once it has expired.
bool OwnerAlive(const Run& r) {
    return !r.ownerToken.expired() && r.owner->IsAlive() && r.owner->gameObject() &&
           r.owner->gameObject()->activeInHierarchy();
}

// Resumes the run until it waits or ends.
void Step(Run& r) {
    // A coroutine can start another one, which nests a Step inside this one; the outer run has to
    // be current again afterwards.
    Run* saved = gCurrent;
    gCurrent = &r;
    r.running = true;
    while (!r.stack.empty() && !r.dead) {
        // If this is still Immediate after the resume, no wait was set but a child was pushed, and
        // the loop resumes that child in the same frame. For example, when A awaits B the stack
        // goes from [A] to [A, B], and back to [A] once B is done.
        r.kind = WaitKind::Immediate;
        auto top = r.stack.back();
        top.resume();
        // The coroutine may have stopped its own run; its frames are destroyed below, now that
        // control has left them.
        if (r.dead) break;
        if (top.done()) {
            top.destroy();
            r.stack.pop_back();
            continue;  // the awaiting coroutine goes on at once
        }
        if (r.kind != WaitKind::Immediate) break;
    }
    r.running = false;
    if (r.stack.empty()) r.dead = true;
    if (r.dead) r.DestroyFrames();
    gCurrent = saved;
}

// A run still executing is kept even when dead, since its Step holds a reference to it.
void Sweep() {
    std::erase_if(gRuns, [](const std::unique_ptr<Run>& r) { return r->dead && !r->running; });
}

void SetWait(WaitKind kind, double until = 0, std::function<bool()> pred = {}) {
    if (!gCurrent) return;
    gCurrent->kind = kind;
    gCurrent->until = until;
    // The frame in which the wait began lets StepFrame hold the run until a later one.
    gCurrent->frame = Time::frameCount;
    gCurrent->pred = std::move(pred);
}

}  // namespace

// Rethrowing is how the exception's type and message are recovered. Once this returns, the
// coroutine counts as finished, so Step pops it and a coroutine awaiting it is resumed.
void Coroutine::promise_type::unhandled_exception() {
    // A failing wait must not take the game down; the coroutine ends here.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        engine::LogError("coroutine ended by exception: {}", e.what());
    } catch (...) {
        engine::LogError("coroutine ended by exception");
    }
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves one owner per frame, so it is not destroyed twice.
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

// Hands the awaited coroutine's frame to the current run. The handle of the awaiting coroutine can
// be ignored, as it already lies just below on the stack.
void Coroutine::await_suspend(coro::coroutine_handle<>) noexcept {
    if (!gCurrent) return;
    gCurrent->stack.push_back(Release());
    gCurrent->kind = WaitKind::Immediate;
}

void WaitForSeconds::await_suspend(coro::coroutine_handle<>) const noexcept {
    // The deadline is absolute: a wait of 2.5 begun at time 10 ends in the first StepFrame at 12.5
    // or later. Even a wait of 0 lasts until the next frame.
    SetWait(WaitKind::Seconds, Time::time + seconds);
}
void WaitForSecondsRealtime::await_suspend(coro::coroutine_handle<>) const noexcept {
    SetWait(WaitKind::Realtime, Time::unscaledTime + seconds);
}
void NextFrame::await_suspend(coro::coroutine_handle<>) const noexcept { SetWait(WaitKind::Frame); }
void EndOfFrame::await_suspend(coro::coroutine_handle<>) const noexcept {
    SetWait(WaitKind::EndOfFrame);
}
// Predicates of WaitUntil awaitables that were made but not yet awaited.
static std::unordered_map<uint64_t, std::function<bool()>>& PendingPredicates() {
    static std::unordered_map<uint64_t, std::function<bool()>> pending;
    return pending;
}
static uint64_t gNextSlot = 1;

// Keeps the predicate in the map and returns its key; await_ready or await_suspend takes it out
// again.
uint64_t WaitUntil::Park(std::function<bool()> pred) {
    uint64_t slot = gNextSlot++;
    PendingPredicates()[slot] = std::move(pred);
    return slot;
}

bool WaitUntil::await_ready() const {
    auto& pending = PendingPredicates();
    auto it = pending.find(slot);
    // The predicate is tried at once, and if it holds the coroutine goes on without waiting. An
    // unknown slot or an empty predicate counts as fulfilled.
    if (it == pending.end() || !it->second || it->second()) {
        pending.erase(slot);
        return true;
    }
    return false;
}

void WaitUntil::await_suspend(coro::coroutine_handle<>) const noexcept {
    auto& pending = PendingPredicates();
    auto it = pending.find(slot);
    if (it == pending.end()) return SetWait(WaitKind::Frame);
    // From here the run owns the predicate, and StepFrame calls it on each pass until it returns
    // true.
    std::function<bool()> pred = std::move(it->second);
    pending.erase(it);
    SetWait(WaitKind::Until, 0, std::move(pred));
}

// Runs the coroutine up to its first wait before returning. The id is returned even if the
// coroutine has already ended by then; 0 means it never started.
CoroutineId CoroutineScheduler::Start(Component* owner, Coroutine c) {
    auto h = c.Release();
    if (!h) return 0;
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        h.destroy();  // an inactive object cannot run coroutines
        return 0;
    }
    auto run = std::make_unique<Run>();
    run->id = gNextId++;
    run->owner = owner;
    run->ownerToken = owner->Token();
    run->stack.push_back(h);
    // The pointer stays valid when the coroutine starts others and gRuns reallocates, because the
    // list holds the runs by pointer.
    Run* r = run.get();
    gRuns.push_back(std::move(run));
    CoroutineId id = r->id;
    Step(*r);
    return id;
}

void CoroutineScheduler::Stop(CoroutineId id) {
    for (auto& r : gRuns)
        if (r->id == id) {
            r->dead = true;
            // A run that stops itself is still executing, so its frames are left for Step to
            // destroy.
            if (!r->running) r->DestroyFrames();
        }
}

void CoroutineScheduler::StopAll(const Component* owner) {
    for (auto& r : gRuns)
        if (r->owner == owner) {
            r->dead = true;
            if (!r->running) r->DestroyFrames();
        }
}

// An id whose run was swept, or that was never given out, reads as not running.
bool CoroutineScheduler::IsRunning(CoroutineId id) {
    for (auto& r : gRuns)
        if (r->id == id) return !r->dead;
    return false;
}

size_t CoroutineScheduler::Count() {
    return static_cast<size_t>(
        std::count_if(gRuns.begin(), gRuns.end(), [](auto& r) { return !r->dead; }));
}

void CoroutineScheduler::StepFrame() {
    // Runs started during this pass wait for the next frame's pass.
    size_t n = gRuns.size();
    // Indexing is needed here, as a resumed coroutine may append to gRuns and invalidate
    // iterators.
    for (size_t i = 0; i < n; ++i) {
        Run& r = *gRuns[i];
        if (r.dead) continue;
        if (!OwnerAlive(r)) {
            r.dead = true;
            r.DestroyFrames();
            continue;
        }
        bool ready = false;
        switch (r.kind) {
            case WaitKind::Immediate:
            case WaitKind::Frame:
                // A wait begun in frame 7 is not over before frame 8, even if this pass comes
                // later in frame 7.
                ready = Time::frameCount > r.frame;
                break;
            case WaitKind::Seconds:
                ready = Time::frameCount > r.frame && Time::time >= r.until;
                break;
            case WaitKind::Realtime:
                ready = Time::frameCount > r.frame && Time::unscaledTime >= r.until;
                break;
            case WaitKind::Until:
                // There is no frame test here, so a predicate can end its wait in the frame that
                // began it.
                ready = r.pred && r.pred();
                break;
            case WaitKind::EndOfFrame:
                break;
        }
        if (ready) Step(r);
    }
    Sweep();
}

void CoroutineScheduler::StepEndOfFrame() {
    size_t n = gRuns.size();
    for (size_t i = 0; i < n; ++i) {
        Run& r = *gRuns[i];
        if (r.dead || r.kind != WaitKind::EndOfFrame) continue;
        if (!OwnerAlive(r)) {
            r.dead = true;
            r.DestroyFrames();
            continue;
        }
        // Each run is visited once per pass, so one that awaits the end of the frame again waits
        // for the next pass.
        Step(r);
    }
    Sweep();
}

void CoroutineScheduler::Clear() {
    for (auto& r : gRuns) {
        r->dead = true;
        if (!r->running) r->DestroyFrames();
    }
    Sweep();
    // Predicates parked but not yet awaited belong to no run, so they are dropped separately.
    PendingPredicates().clear();
}

}  // namespace engine
