// Coroutines and delayed calls at the headless frame rate (1/60 s). "Frame N" is the N-th
// World::Frame since the reset, during which Time::frameCount is N; "from frame K" means
// started after frame K and before frame K + 1 (K = 0: before the first frame).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "WorldTest.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Scene.h"

using namespace engine;
using enginetest::Probe;
using Log = std::vector<std::string>;

namespace {

// The frame is read at the moment of the call, so an entry such as "next@2" says both what ran and
// when.
void Mark(Log* log, const std::string& what) {
    log->push_back(what + "@" + std::to_string(Time::frameCount));
}

// Sets a flag when the coroutine frame holding it is freed.
struct FrameGuard {
    bool* freed;
    // A local of a coroutine is destroyed when the body ends or when its suspended frame is
    // destroyed, so the flag covers both ways out. The flag itself must outlive the coroutine.
    ~FrameGuard() { *freed = true; }
};

// Owns coroutines and runs a test's actions in its frame hooks, marking them in a log.
class Actor : public Component {
public:
    Log* log = nullptr;
    std::function<void(Actor&)> onUpdate;

    void Update() override {
        if (log) Mark(log, name() + ".Update");
        // Runs after the mark, so whatever the action logs stands behind this frame's Update
        // entry.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (log) Mark(log, name() + ".LateUpdate");
    }
};

// The arguments are copied into the coroutine's frame, but the log is only pointed to and must
// outlive the wait.
Coroutine Timed(Log* log, float seconds, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    Mark(log, "resumed");
}

// The mark before the first wait shows that the body starts running inside StartCoroutine and not
// in the next frame.
Coroutine TwoFrames(Log* log) {
    Mark(log, "start");
    co_await NextFrame();
    Mark(log, "next");
    co_await NextFrame();
    Mark(log, "next");
}

Coroutine ToEndOfFrame(Log* log) {
    Mark(log, "co");
    co_await EndOfFrame();
    Mark(log, "end");
    co_await NextFrame();
    Mark(log, "next");
}

Coroutine Until(Log* log, const bool* flag) {
    Mark(log, "start");
    // A named local, so the predicate lives in the coroutine's frame for as long as the wait needs
    // it.
    auto raised = [flag] { return *flag; };
    co_await WaitUntil(raised);
    Mark(log, "go");
}

// Ends without waiting even once. Awaiting it must carry on in the same frame.
Coroutine Quick(Log* log) {
    Mark(log, "quick");
    co_return;
}

Coroutine Inner(Log* log, bool* freed) {
    FrameGuard guard{freed};
    Mark(log, "inner");
    co_await NextFrame();
    Mark(log, "inner");
    co_await WaitForSeconds(0.5f);
    Mark(log, "inner end");
}

Coroutine Middle(Log* log, bool* innerFreed) {
    Mark(log, "middle");
    co_await Inner(log, innerFreed);
    Mark(log, "middle end");
}

// Awaits a coroutine that ends at once, then one that itself awaits a third, so finishing has to
// pass up through two levels before the last wait.
Coroutine Outer(Log* log, bool* innerFreed) {
    co_await Quick(log);
    Mark(log, "outer");
    co_await Middle(log, innerFreed);
    Mark(log, "outer end");
    co_await NextFrame();
    Mark(log, "outer last");
}

// Has no way to end by itself, so its guard can fire only when the frame is destroyed from
// outside.
Coroutine Forever(Log* log, bool* freed) {
    FrameGuard guard{freed};
    for (;;) {
        Mark(log, "tick");
        co_await NextFrame();
    }
}

// One guard on each level tells whether stopping the outer coroutine also frees the one it is
// awaiting.
Coroutine NestedForever(Log* log, bool* outerFreed, bool* innerFreed) {
    FrameGuard guard{outerFreed};
    co_await Forever(log, innerFreed);
}

Coroutine StopsItself(Component* owner, Log* log, bool* freed) {
    FrameGuard guard{freed};
    co_await NextFrame();
    // The coroutine is stopped from inside its own body, while its frame is still in use, so the
    // frame cannot be freed during this call.
    owner->StopAllCoroutines();
    Mark(log, "stopped");  // runs on to the next wait, where it ends
    co_await NextFrame();
    Mark(log, "never");
}

// Without waitAfter the body runs to its end after the destroy, so finishing and being stopped
// fall together. With it, the next wait is where the coroutine ends.
Coroutine DestroysOwner(Component* owner, Log* log, bool* freed, bool waitAfter) {
    FrameGuard guard{freed};
    co_await NextFrame();
    Destroy(owner->gameObject());
    Mark(log, "destroyed");
    if (waitAfter) {
        co_await NextFrame();
        Mark(log, "never");
    }
}

// Holds its argument in its frame, so the argument's use count tells whether the frame lives.
Coroutine Holding(std::shared_ptr<int> held, Log* log) {
    Mark(log, "ran " + std::to_string(*held));
    co_await NextFrame();
}

class CoroutineTest : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The owner is made before the first frame, so what a case starts right away is marked
        // with frame 0.
        owner = GameObject::Create("Owner")->AddComponent<Actor>();
    }
    Actor* owner = nullptr;
    // Coroutines still running at the end of a case write to these until the reset.
    Log log, otherLog;
    bool freed = false, otherFreed = false;
};

struct TimedCase {
    const char* label;
    float seconds;
    bool realtime;
    float timeScale;
    int fromFrame;
    bool inUpdate;  // started in the Update of frame fromFrame rather than after it
    // An absolute frame number, not a count of frames from the start: one second from frame 10 is
    // 70.
    int64_t resumesIn;
};

class TimedWait : public CoroutineTest, public testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWait, ResumesInTheFrameWhereTimeReachesIt) {
    const TimedCase& c = GetParam();
    Time::timeScale = c.timeScale;
    if (c.inUpdate) {
        // The case is captured by value, since the action is stored in the owner and runs later,
        // from its Update.
        owner->onUpdate = [this, c](Actor& a) {
            if (Time::frameCount == c.fromFrame)
                a.StartCoroutine(Timed(&log, c.seconds, c.realtime));
        };
    } else {
        Frames(c.fromFrame);
        owner->StartCoroutine(Timed(&log, c.seconds, c.realtime));
    }
    // 200 frames are enough for the slowest row, which needs 120. A wait that does not end leaves
    // the log empty and fails the comparison below.
    for (int i = 0; i < 200 && log.empty(); ++i) Frames(1);
    EXPECT_EQ(log, (Log{"resumed@" + std::to_string(c.resumesIn)}));
}

// Seconds times 60, divided by the time scale, plus the starting frame: one second at half speed
// takes 120 frames, but 60 in real time. A wait of zero still costs one frame, so one started in
// the Update of frame 5 resumes in 6.
INSTANTIATE_TEST_SUITE_P(
    Coroutines, TimedWait,
    testing::Values(TimedCase{"OneSecond", 1.0f, false, 1, 0, false, 60},
                    TimedCase{"HalfSecond", 0.5f, false, 1, 0, false, 30},
                    TimedCase{"OneFrameLong", 1 / 60.f, false, 1, 0, false, 1},
                    TimedCase{"ZeroWaitsForTheNextFrame", 0.0f, false, 1, 0, false, 1},
                    TimedCase{"ZeroInUpdateWaitsForTheNextFrame", 0.0f, false, 1, 5, true, 6},
                    TimedCase{"OneSecondFromFrame10", 1.0f, false, 1, 10, false, 70},
                    TimedCase{"OneSecondFromUpdateOfFrame10", 1.0f, false, 1, 10, true, 70},
                    TimedCase{"HalfTimeScale", 1.0f, false, 0.5f, 0, false, 120},
                    TimedCase{"RealtimeIgnoresTimeScale", 1.0f, true, 0.5f, 0, false, 60},
                    TimedCase{"RealtimeZeroInUpdate", 0.0f, true, 1, 5, true, 6}),
    [](const testing::TestParamInfo<TimedCase>& info) { return info.param.label; });

TEST_F(CoroutineTest, NextFrameResumesOncePerFrame) {
    owner->StartCoroutine(TwoFrames(&log));
    Frames(3);
    EXPECT_EQ(log, (Log{"start@0", "next@1", "next@2"}));
}

TEST_F(CoroutineTest, StartedDuringUpdateWaitsForTheNextFrame) {
    owner->onUpdate = [this](Actor& a) {
        if (Time::frameCount == 5) a.StartCoroutine(TwoFrames(&log));
    };
    Frames(7);
    // Frame 5 is already under way when the coroutine starts. Its first NextFrame must not be
    // satisfied by the resume step that follows Update in that same frame.
    EXPECT_EQ(log, (Log{"start@5", "next@6", "next@7"}));
}

TEST_F(CoroutineTest, EndOfFrameResumesAfterLateUpdate) {
    owner->log = &log;
    owner->onUpdate = [this](Actor& a) {
        if (Time::frameCount == 1) a.StartCoroutine(ToEndOfFrame(&log));
    };
    Frames(2);
    // Shows the order within a frame: Update, waiting coroutines, LateUpdate, then the
    // end-of-frame waits. A NextFrame awaited at the end of frame 1 therefore resumes in frame 2,
    // between Update and LateUpdate.
    EXPECT_EQ(log, (Log{"Owner.Update@1", "co@1", "Owner.LateUpdate@1", "end@1", "Owner.Update@2",
                        "next@2", "Owner.LateUpdate@2"}));
}

TEST_F(CoroutineTest, WaitUntilResumesInTheFirstFrameWherePredicateHolds) {
    bool flag = false;
    owner->StartCoroutine(Until(&log, &flag));
    Frames(3);
    EXPECT_EQ(log, (Log{"start@0"}));
    // Raised between frames 3 and 4, so frame 4 is the first in which the predicate holds.
    flag = true;
    Frames(2);
    EXPECT_EQ(log, (Log{"start@0", "go@4"}));
}

TEST_F(CoroutineTest, WaitUntilAlreadyTrueDoesNotWait) {
    bool flag = true;
    owner->StartCoroutine(Until(&log, &flag));
    // No frame has run: a predicate that holds at once lets the body go on inside StartCoroutine.
    EXPECT_EQ(log, (Log{"start@0", "go@0"}));
}

Coroutine UntilShared(Log* log, std::shared_ptr<bool> flag) {
    // The lambda holds a share of its own, so the use count shows whether the predicate's copies
    // have been released.
    auto raised = [flag] { return *flag; };
    co_await WaitUntil(raised);
    Mark(log, "go");
}

// A predicate that owns what it reads (a load's progress, say) is released exactly once,
// whether it waited or held at once.
TEST_F(CoroutineTest, WaitUntilReleasesAnOwningPredicateOnce) {
    auto flag = std::make_shared<bool>(false);
    owner->StartCoroutine(UntilShared(&log, flag));
    owner->StartCoroutine(UntilShared(&log, std::make_shared<bool>(true)));
    Frames(2);
    *flag = true;
    Frames(1);
    EXPECT_EQ(log, (Log{"go@0", "go@3"}));
    // Just the case's own share is left. A higher count would mean a predicate or frame that was
    // kept, a lower one a share released twice.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(CoroutineTest, AwaitedCoroutinesRunToTheirEndInsideTheAwaitingOne) {
    bool innerFreed = false;
    CoroutineId id = owner->StartCoroutine(Outer(&log, &innerFreed));
    Frames(40);
    // Inner starts its half second in frame 1, so it ends in 1 + 30 = 31. Middle and outer finish
    // in that same frame, since returning to the awaiting coroutine costs no extra frame, and the
    // last NextFrame gives 32.
    EXPECT_EQ(log, (Log{"quick@0", "outer@0", "middle@0", "inner@0", "inner@1", "inner end@31",
                        "middle end@31", "outer end@31", "outer last@32"}));
    EXPECT_TRUE(innerFreed);
    EXPECT_FALSE(CoroutineScheduler::IsRunning(id));
    EXPECT_EQ(CoroutineScheduler::Count(), 0u);
}

TEST_F(CoroutineTest, StopCoroutineEndsItAndFreesItsFrames) {
    bool outerFreed = false, innerFreed = false;
    CoroutineId id = owner->StartCoroutine(NestedForever(&log, &outerFreed, &innerFreed));
    Frames(2);
    EXPECT_TRUE(CoroutineScheduler::IsRunning(id));
    // At this point the outer coroutine is suspended on the inner one. Both frames have to be
    // freed within the call, as the flags are checked before another frame runs.
    owner->StopCoroutine(id);
    EXPECT_FALSE(CoroutineScheduler::IsRunning(id));
    EXPECT_TRUE(outerFreed);
    EXPECT_TRUE(innerFreed);
    Frames(2);
    EXPECT_EQ(log, (Log{"tick@0", "tick@1", "tick@2"}));
}

TEST_F(CoroutineTest, StopAllCoroutinesStopsOnlyTheOwners) {
    Actor* other = GameObject::Create("Other")->AddComponent<Actor>();
    owner->StartCoroutine(Forever(&log, &freed));
    other->StartCoroutine(Forever(&otherLog, &otherFreed));
    // Stopping goes by the owning component. The other coroutine runs the same code and must go on
    // ticking.
    owner->StopAllCoroutines();
    Frames(2);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(otherFreed);
    EXPECT_EQ(log, (Log{"tick@0"}));
    EXPECT_EQ(otherLog, (Log{"tick@0", "tick@1", "tick@2"}));
}

TEST_F(CoroutineTest, StoppingItselfEndsAtItsNextWait) {
    owner->StartCoroutine(StopsItself(owner, &log, &freed));
    Frames(3);
    // The rest of the body up to the next wait still ran in frame 1, and the mark behind that wait
    // is missing.
    EXPECT_EQ(log, (Log{"stopped@1"}));
    EXPECT_TRUE(freed);
}

// Ways the owner can go away or be switched off; each ends the coroutine for good.
struct OwnerEnd {
    const char* label;
    std::function<void(Actor* owner, GameObject* parent)> end;
    bool reactivate;  // switch it back on afterwards: the coroutine stays stopped
};

class OwnerGoesAway : public CoroutineTest, public testing::WithParamInterface<OwnerEnd> {};

TEST_P(OwnerGoesAway, StopsItsCoroutines) {
    GameObject* parent = GameObject::Create("Parent");
    // The parent lets a case end the owner from above, without touching the owner itself.
    owner->transform()->SetParent(parent->transform());
    owner->StartCoroutine(Forever(&log, &freed));
    Frames(1);
    GetParam().end(owner, parent);
    // Destroying may take effect as late as the end of a frame, so the flag is checked after one
    // more. The coroutine must not tick in that frame, which is why the log ends at tick@1.
    Frames(1);
    EXPECT_TRUE(freed) << "the frame is freed by the end of the frame";
    if (GetParam().reactivate) {
        // The rows switch off either the parent or the owner, so both are switched on again.
        parent->SetActive(true);
        owner->gameObject()->SetActive(true);
    }
    Frames(2);
    EXPECT_EQ(log, (Log{"tick@0", "tick@1"}));
    EXPECT_EQ(CoroutineScheduler::Count(), 0u);
}

// The two Parent rows check that the effect reaches down to a child. The rows that destroy
// something or load a scene have nothing left to switch back on.
INSTANTIATE_TEST_SUITE_P(
    Coroutines, OwnerGoesAway,
    testing::Values(
        OwnerEnd{"Deactivated", [](Actor* o, GameObject*) { o->gameObject()->SetActive(false); },
                 true},
        OwnerEnd{"ParentDeactivated", [](Actor*, GameObject* p) { p->SetActive(false); }, true},
        OwnerEnd{"ObjectDestroyed", [](Actor* o, GameObject*) { Destroy(o->gameObject()); }, false},
        OwnerEnd{"ComponentDestroyed", [](Actor* o, GameObject*) { Destroy(o); }, false},
        OwnerEnd{"ParentDestroyed", [](Actor*, GameObject* p) { Destroy(p); }, false},
        OwnerEnd{"SceneLoaded",
                 [](Actor*, GameObject*) { SceneManager::LoadSceneAsync("NoSuchScene"); }, false}),
    [](const testing::TestParamInfo<OwnerEnd>& info) { return info.param.label; });

TEST_F(CoroutineTest, CoroutineDestroyingItsOwner) {
    for (bool waitAfter : {true, false}) {
        SCOPED_TRACE(waitAfter ? "waits after the destroy" : "ends after the destroy");
        log.clear();
        enginetest::HookLog().clear();
        GameObject* g = WithProbe("Self");
        Actor* self = g->AddComponent<Actor>();
        // Keeps the probe's per-frame hooks out of the hook log, leaving the five calls of an
        // object's life expected below.
        Probe::logFrames = false;
        freed = false;
        // Frames are not reset between the two rounds, so the expected number is taken from the
        // clock: frame 1 in the first round and frame 4 in the second.
        const std::string destroyedInNextFrame =
            "destroyed@" + std::to_string(Time::frameCount + 1);
        self->StartCoroutine(DestroysOwner(self, &log, &freed, waitAfter));
        Frames(3);
        EXPECT_EQ(log, (Log{destroyedInNextFrame}));
        EXPECT_TRUE(freed);
        // One OnDisable and one OnDestroy: the object is taken down once, even though its own
        // coroutine asked for it.
        EXPECT_EQ(TakeLog(), (Log{"Self.Awake", "Self.OnEnable", "Self.Start", "Self.OnDisable",
                                  "Self.OnDestroy"}));
        EXPECT_EQ(CoroutineScheduler::Count(), 0u);
    }
}

TEST_F(CoroutineTest, InactiveOrDestroyedOwnerCannotStartOne) {
    auto held = std::make_shared<int>(7);
    Actor* doomed = GameObject::Create("Doomed")->AddComponent<Actor>();
    // No frame runs between this and the loop below, which still uses the pointer to ask the
    // destroyed component for a coroutine.
    Destroy(doomed);
    owner->gameObject()->SetActive(false);
    for (Actor* a : {owner, doomed}) {
        SCOPED_TRACE(a->name());
        // An id of 0 means that nothing was started. The body must not run even up to its first
        // wait, so the log stays empty.
        EXPECT_EQ(a->StartCoroutine(Holding(held, &log)), 0u);
        EXPECT_EQ(held.use_count(), 1) << "the unstarted frame is freed";
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(CoroutineScheduler::Count(), 0u);
    }

    owner->gameObject()->SetActive(true);
    EXPECT_NE(owner->StartCoroutine(Holding(held, &log)), 0u);
    // One share belongs to the case and one to the argument kept in the suspended frame.
    EXPECT_EQ(held.use_count(), 2);
    Frames(1);
    EXPECT_EQ(held.use_count(), 1) << "a finished frame is freed";
    EXPECT_EQ(log, (Log{"ran 7@0"}));
}

// Delayed calls.
struct InvokeCase {
    const char* label;
    float delay;
    float interval;  // < 0: once
    int fromFrame;
    std::vector<int64_t> firesIn;  // within frames 1..100
};

class DelayedCall : public CoroutineTest, public testing::WithParamInterface<InvokeCase> {};

TEST_P(DelayedCall, FiresInTheFrameWhereTimeReachesIt) {
    const InvokeCase& c = GetParam();
    std::vector<int64_t> fired;
    Frames(c.fromFrame);
    auto fn = [&fired] { fired.push_back(Time::frameCount); };
    if (c.interval < 0)
        owner->Invoke(fn, c.delay);
    else
        owner->InvokeRepeating(fn, c.delay, c.interval);
    // Every row stops at frame 100 whatever its start, so firesIn can list absolute frame numbers.
    Frames(100 - c.fromFrame);
    EXPECT_EQ(fired, c.firesIn);
}

// A quarter second is 15 frames, so the repeating row fires from 30 to 90 and its next call, in
// 105, is out of range. Repeats are counted from the time a call was due, not from the frame it
// ran in: with no delay the first is due at 0 and runs in frame 1, and the next is due at one
// second, in frame 60 and not 61.
INSTANTIATE_TEST_SUITE_P(
    Coroutines, DelayedCall,
    testing::Values(InvokeCase{"HalfSecond", 0.5f, -1, 0, {30}},
                    InvokeCase{"HalfSecondFromFrame10", 0.5f, -1, 10, {40}},
                    InvokeCase{"NoDelay", 0.0f, -1, 0, {1}},
                    InvokeCase{"Repeating", 0.5f, 0.25f, 0, {30, 45, 60, 75, 90}},
                    InvokeCase{"RepeatingAtOnce", 0.0f, 1.0f, 0, {1, 60}}),
    [](const testing::TestParamInfo<InvokeCase>& info) { return info.param.label; });

// With a frame length that binary fractions hold exactly, game time lands on the due time
// itself, and that frame is the one.
TEST_F(CoroutineTest, DueTimeReachedExactlyCounts) {
    std::vector<int64_t> fired;
    owner->Invoke([&fired] { fired.push_back(Time::frameCount); }, 0.5f);
    owner->StartCoroutine(Timed(&log, 0.5f, false));
    // A Ref turns false once its object is destroyed, so it can be asked afterwards, unlike a
    // plain pointer.
    Ref<GameObject> doomed = GameObject::Create("Doomed");
    Destroy(doomed.Get(), 0.5f);
    World::Frame(0.25f);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(doomed);
    // 0.25 + 0.25 is exactly 0.5. If a due time had to be passed rather than reached, all three
    // would slip to frame 3.
    World::Frame(0.25f);
    EXPECT_EQ(fired, (std::vector<int64_t>{2}));
    EXPECT_EQ(log, (Log{"resumed@2"}));
    EXPECT_FALSE(doomed);
}

TEST_F(CoroutineTest, CancelInvokeStopsEveryDelayedCallOfTheComponent) {
    int fired = 0;
    owner->InvokeRepeating([&fired] { ++fired; }, 0.5f, 0.25f);
    owner->Invoke([&fired] { fired += 100; }, 2.0f);
    EXPECT_TRUE(owner->IsInvoking());
    Frames(50);
    // The repeating call ran in frames 30 and 45, and its next is due in 60. The single call is
    // due in frame 120, so neither has anything further to show at frame 50.
    EXPECT_EQ(fired, 2);
    owner->CancelInvoke();
    EXPECT_FALSE(owner->IsInvoking());
    // Runs on to frame 150, past both due times. A repeat that survived would raise the count, and
    // the single call would add 100.
    Frames(100);
    EXPECT_EQ(fired, 2);
}

TEST_F(CoroutineTest, DelayedCallCanCancelItself) {
    int fired = 0;
    owner->InvokeRepeating(
        [this, &fired] {
            // The call removes its own entry while it is being run, so the scheduler must neither
            // touch that entry afterwards nor plan the next repeat. Sixty frames leave room for
            // several more calls.
            if (++fired == 2) owner->CancelInvoke();
        },
        0.1f, 0.1f);
    Frames(60);
    EXPECT_EQ(fired, 2);
}

TEST_F(CoroutineTest, DelayedCallsAreCancelledWhenTheOwnerIsDestroyed) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        Actor* a = GameObject::Create("A")->AddComponent<Actor>();
        int fired = 0;
        a->Invoke([&fired] { ++fired; }, 0.5f);
        a->InvokeRepeating([&fired] { ++fired; }, 0.1f, 0.1f);  // first due in the next frame
        // The repeating call is due after 0.1 seconds, in frame 6. Five frames bring the owner
        // right up to it, so the destroy has to win over a call due in the very next frame.
        Frames(5);
        if (wholeObject)
            Destroy(a->gameObject());
        else
            Destroy(a);
        // Long enough for the single call as well, which was due 30 frames after the start.
        Frames(60);
        EXPECT_EQ(fired, 0);
    }
}

}  // namespace
