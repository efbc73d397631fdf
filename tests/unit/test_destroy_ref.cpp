// Destruction at the end of the frame, with children, components, delays and from inside
// hooks; and the weak handles that read as empty once their object is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "WorldTest.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

using namespace engine;
using enginetest::Probe;
using Log = std::vector<std::string>;

namespace {

// Runs a test's action in its Update, OnDestroy or LateUpdate, logging each of them.
class Hooked : public Component {
public:
    // An empty function is skipped, so a test sets only the hooks it needs and the rest just log.
    std::function<void(Hooked&)> onUpdate, onLateUpdate, onDestroy;

    void Update() override {
        enginetest::Note(*this, "Update");
        // The line is logged before the action runs, so an action that destroys its own component
        // or object still leaves its entry in the log.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        enginetest::Note(*this, "LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDestroy() override {
        enginetest::Note(*this, "OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

class DestroyTest : public enginetest::WorldTest {
protected:
    // Returns the component rather than the object, since tests set hooks on it; they reach the
    // object through gameObject(). A null parent makes a root.
    static Hooked* WithHooks(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Hooked>();
    }
};

TEST_F(DestroyTest, TakesEffectAtTheEndOfTheFrameWithTheChildren) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = WithProbe("A", root->transform());
    WithProbe("B", a->transform());
    Hooked* killer = WithHooks("Killer");
    Hooked* watcher = WithHooks("Watcher");
    // Taken once all five objects exist, so the final count of two fewer means A and its child B
    // and nothing else.
    size_t objectsBefore = World::ObjectCount();
    int childrenSeenLate = -1;
    // Starts from -1 so that a LateUpdate that never ran can't pass for a child count.
    watcher->onLateUpdate = [&](Hooked&) { childrenSeenLate = root->transform()->childCount(); };
    // Keeps the per-frame lines of A and B out of the log, leaving the Hooked objects' lines and
    // the teardown order.
    Probe::logFrames = false;
    Frames(1);
    TakeLog();
    // The lambda holds a copy of this handle rather than the raw pointer, so it would read null
    // instead of dangling if it ran after A was freed.
    Ref<GameObject> target = a;
    killer->onUpdate = [target](Hooked&) { Destroy(target.Get()); };

    Frames(1);
    EXPECT_EQ(childrenSeenLate, 1) << "still in the hierarchy during the frame";
    // The subtree is disabled as a whole before any of it is destroyed, with parent before child
    // in both passes. Both passes come after the last LateUpdate.
    EXPECT_EQ(TakeLog(),
              (Log{"Killer.Update", "Watcher.Update", "Killer.LateUpdate", "Watcher.LateUpdate",
                   "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
    EXPECT_EQ(root->transform()->childCount(), 0);
    EXPECT_EQ(World::ObjectCount(), objectsBefore - 2);
}

// Killer was created first and updates first, so Victim is already destroyed when its turn comes
// and logs neither Update nor LateUpdate. Only its OnDestroy remains; Hooked has no OnDisable to
// log.
TEST_F(DestroyTest, DestroyedObjectMissesTheRestOfItsFrame) {
    Hooked* killer = WithHooks("Killer");
    Hooked* victim = WithHooks("Victim");
    Frames(1);
    TakeLog();
    Ref<GameObject> target = victim->gameObject();
    killer->onUpdate = [target](Hooked&) { Destroy(target.Get()); };
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"Killer.Update", "Killer.LateUpdate", "Victim.OnDestroy"}));
}

// What a handle may point at under a destroyed root: each reads as empty at once, and
// stays empty after the frame has freed the objects.
TEST_F(DestroyTest, RefsReadEmptyFromTheMomentOfDestroy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = WithProbe("Child", root->transform());
    GameObject* sibling = GameObject::Create("Sibling");
    Ref<GameObject> rRoot = root;
    Ref<GameObject> rChild = child;
    Ref<Probe> rProbe = child->GetComponent<Probe>();
    Ref<Transform> rTransform = child->transform();
    // Built from another handle of a derived type, to show that a converted handle goes empty
    // along with its source.
    Ref<Component> rAsBase = rProbe;
    // The control: a root outside the destroyed tree, whose handle must keep returning the same
    // pointer.
    Ref<GameObject> rSibling = sibling;
    ASSERT_TRUE(rRoot && rChild && rProbe && rTransform && rAsBase);

    Destroy(root);
    // The first pass checks the handles right after Destroy, before any frame has run; the second
    // checks them after a frame has removed the objects. Both must give the same answers.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_FALSE(rRoot) << frame;
        EXPECT_FALSE(rChild) << frame;
        EXPECT_FALSE(rProbe) << frame;
        EXPECT_FALSE(rTransform) << frame;
        EXPECT_FALSE(rAsBase) << frame;
        EXPECT_EQ(rProbe.Get(), nullptr);
        EXPECT_EQ(rSibling.Get(), sibling) << "other objects are untouched";
        Frames(1);
    }
}

TEST_F(DestroyTest, ComponentGoesAloneAtTheEndOfTheFrame) {
    GameObject* g = WithProbe("G");
    // Both components log under the name of their object, G, so the log alone doesn't say which
    // one wrote a line. The last checks rely on this one surviving.
    Hooked* other = g->AddComponent<Hooked>();
    Probe* probe = g->GetComponent<Probe>();
    Ref<Probe> ref = probe;
    Frames(1);
    TakeLog();
    size_t components = g->components().size();

    Destroy(probe);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr) << "a destroyed component is not found";
    EXPECT_EQ(g->components().size(), components) << "but it is still attached this frame";
    Frames(1);
    // Update and LateUpdate come from the Hooked, as the destroyed Probe misses the frame.
    // OnDisable and OnDestroy are the Probe's: Hooked logs no OnDisable, and it is still attached
    // afterwards.
    EXPECT_EQ(TakeLog(), (Log{"G.Update", "G.LateUpdate", "G.OnDisable", "G.OnDestroy"}));
    EXPECT_EQ(g->components().size(), components - 1);
    EXPECT_EQ(g->GetComponent<Hooked>(), other);
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"G.Update", "G.LateUpdate"})) << "the object lives on";
}

// Destroying a Transform directly is ignored: after a full frame the object is alive and still
// finds the same Transform.
TEST_F(DestroyTest, TransformGoesOnlyWithItsObject) {
    GameObject* g = GameObject::Create("G");
    Destroy(g->transform());
    Frames(1);
    EXPECT_TRUE(g->IsAlive());
    EXPECT_EQ(g->GetComponent<Transform>(), g->transform());
}

TEST_F(DestroyTest, WithDelayWaitsUntilGameTimeReachesIt) {
    GameObject* g = WithProbe("G");
    Ref<GameObject> ref = g;
    Probe::logFrames = false;
    TakeLog();
    Destroy(g, 0.5f);  // 0.5 s is reached in frame 30 at 60 frames a second
    // After 29 frames the game time is 29/60, about 0.483 s, which is still short of the delay;
    // the next frame brings it to 0.5 s.
    Frames(29);
    EXPECT_TRUE(ref);
    // Start belongs to the first frame, after the log was emptied, so it is the one line expected
    // while the object waits.
    EXPECT_EQ(TakeLog(), (Log{"G.Start"}));
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TakeLog(), (Log{"G.OnDisable", "G.OnDestroy"}));
    // Another second of frames shows that the expired delay doesn't fire again.
    Frames(60);
    EXPECT_TRUE(TakeLog().empty());
}

// A delayed destroy whose object went earlier some other way must not touch it again.
struct EarlierEnd {
    // Becomes part of the generated test name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* label;
    // Gets both objects, so that a case can end the target directly or through its parent; the
    // scene load uses neither.
    std::function<void(GameObject* target, GameObject* parent)> end;
};

class DelayedDestroyOfGoneObject : public DestroyTest,
                                   public testing::WithParamInterface<EarlierEnd> {};

TEST_P(DelayedDestroyOfGoneObject, IsHarmless) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* target = WithProbe("T", parent->transform());
    Probe::logFrames = false;
    Destroy(target, 0.25f);
    // A second pending delay, on the component this time, so that both kinds of entry outlive what
    // they refer to.
    Destroy(target->GetComponent<Probe>(), 0.25f);
    Frames(2);
    TakeLog();
    GetParam().end(target, parent);
    // The delays fall due after about 15 frames at 60 a second, so 30 more frames carry the test
    // well past both.
    Frames(30);
    EXPECT_EQ(TakeLog(), (Log{"T.OnDisable", "T.OnDestroy"})) << "destroyed once";
    // Creating and finding a new object afterwards shows that the world still works once the stale
    // delays have come due.
    WithProbe("Next");
    Frames(1);
    EXPECT_EQ(GameObject::Find("Next")->name(), "Next");
}

INSTANTIATE_TEST_SUITE_P(
    Destroy, DelayedDestroyOfGoneObject,
    testing::Values(EarlierEnd{"DestroyedAtOnce", [](GameObject* t, GameObject*) { Destroy(t); }},
                    EarlierEnd{"WithItsParent", [](GameObject*, GameObject* p) { Destroy(p); }},
                    EarlierEnd{"BySceneLoad",
                               [](GameObject*, GameObject*) {
                                   // Nothing calls Destroy here: the load itself must take the
                                   // current objects down, with the same two log lines as the
                                   // other cases.
                                   SceneManager::LoadSceneAsync("NoSuchScene");
                               }}),
    [](const testing::TestParamInfo<EarlierEnd>& info) { return info.param.label; });

TEST_F(DestroyTest, SelfInsideUpdate) {
    Hooked* self = WithHooks("Self");
    WithHooks("After");
    Frames(1);
    TakeLog();
    // The hook is still running inside the component it destroys, which works because the object
    // is only removed at the end of the frame. After keeps its normal turn, while Self loses its
    // LateUpdate.
    self->onUpdate = [](Hooked& h) { Destroy(h.gameObject()); };
    Frames(1);
    EXPECT_EQ(TakeLog(),
              (Log{"Self.Update", "After.Update", "After.LateUpdate", "Self.OnDestroy"}));
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"After.Update", "After.LateUpdate"}));
}

TEST_F(DestroyTest, OwnComponentInsideUpdate) {
    Hooked* self = WithHooks("Self");
    GameObject* g = self->gameObject();
    Frames(1);
    TakeLog();
    // Passes the component, not its object, so only the component goes and g can still be used
    // after the frame.
    self->onUpdate = [](Hooked& h) { Destroy(&h); };
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"Self.Update", "Self.OnDestroy"}));
    EXPECT_TRUE(g->IsAlive());
    EXPECT_EQ(g->GetComponent<Hooked>(), nullptr);
}

// Who destroys another object from inside an OnDestroy, and what brings that OnDestroy
// about; the second object must get its own OnDestroy once and be gone, whatever the order.
struct ChainCase {
    const char* label;
    // When true, First is a child of Other, so its OnDestroy destroys an ancestor of the object
    // already being torn down.
    bool destroyParent;  // else an unrelated root
    std::function<void(GameObject* first)> trigger;
};

class DestroyInsideOnDestroy : public DestroyTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(DestroyInsideOnDestroy, TakesTheOtherAlong) {
    const ChainCase& c = GetParam();
    Hooked* other = WithHooks("Other");
    Hooked* first = WithHooks("First", c.destroyParent ? other->transform() : nullptr);
    Ref<GameObject> otherRef = other->gameObject();
    // If Other has already gone when this runs, the handle gives null, and Destroy accepts null.
    first->onDestroy = [otherRef](Hooked&) { Destroy(otherRef.Get()); };
    Frames(1);
    TakeLog();

    c.trigger(first->gameObject());
    // One frame must settle the whole chain, including the object destroyed from inside the
    // other's OnDestroy; the frame after it has to be silent.
    Frames(1);
    Log log = TakeLog();
    // Counts entries instead of comparing the whole log, because the order and the frame lines may
    // differ between the cases.
    EXPECT_EQ(std::count(log.begin(), log.end(), "First.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Other.OnDestroy"), 1);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
    Frames(1);
    EXPECT_TRUE(TakeLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Destroy, DestroyInsideOnDestroy,
    testing::Values(ChainCase{"UnrelatedRoot", false, [](GameObject* f) { Destroy(f); }},
                    ChainCase{"OwnParent", true, [](GameObject* f) { Destroy(f); }},
                    ChainCase{"DuringSceneLoad", false,
                              [](GameObject*) { SceneManager::LoadSceneAsync("NoSuchScene"); }}),
    [](const testing::TestParamInfo<ChainCase>& info) { return info.param.label; });

// Objects and components attached to an object after its Destroy go with it, and the
// frame loop never sees them again.
TEST_F(DestroyTest, AdditionsToADestroyedObjectGoWithIt) {
    GameObject* g = GameObject::Create("G");
    Destroy(g);
    WithProbe("LateChild", g->transform());
    // G had no logging component before this, so the single G.OnDestroy expected below comes from
    // a Probe added after the Destroy.
    g->AddComponent<Probe>();
    Frames(1);
    Log log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "G.OnDestroy"), 1);
    Frames(2);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(World::ObjectCount(), 0u);
}

// An object that was never active never woke, so it gets no OnDisable or OnDestroy.
TEST_F(DestroyTest, NeverActiveObjectGoesWithoutHooks) {
    GameObject* parent = GameObject::Create("Parent");
    // Must come before the child is created: otherwise Sleeper would start out active and its
    // Probe would wake.
    parent->SetActive(false);
    GameObject* g = WithProbe("Sleeper", parent->transform());
    Frames(1);
    Destroy(g);
    Frames(1);
    // The log was never emptied in this test, so it also shows that nothing was logged at creation
    // or in the first frame.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(DestroyTest, ChildThenParentInOneFrameEachGoOnce) {
    GameObject* parent = WithProbe("Parent");
    GameObject* child = WithProbe("Child", parent->transform());
    Probe::logFrames = false;
    Frames(1);
    TakeLog();
    Destroy(child);
    Destroy(parent);
    Frames(1);
    // The child was destroyed first, yet the order is parent before child, as if only the parent
    // had been destroyed. The child's own request adds no second pair of lines.
    EXPECT_EQ(TakeLog(),
              (Log{"Parent.OnDisable", "Child.OnDisable", "Parent.OnDestroy", "Child.OnDestroy"}));
}

TEST_F(DestroyTest, RepeatedOrNullDestroyIsHarmless) {
    GameObject* g = WithProbe("G");
    Probe::logFrames = false;
    TakeLog();
    Destroy(nullptr);
    Destroy(nullptr, 1.0f);
    Destroy(g);
    Destroy(g);
    // By now the Probe belongs to a destroyed object; asking for it and destroying the result must
    // add nothing.
    Destroy(g->GetComponent<Probe>());
    Frames(1);
    // No Start appears, since G was destroyed before its first frame, but it was active and so
    // still gets both teardown hooks.
    EXPECT_EQ(TakeLog(), (Log{"G.OnDisable", "G.OnDestroy"}));
}

}  // namespace
