// The order of a component's hooks over its life, Awake waiting for activation and for the
// whole template tree, and finding objects by child path, name, tag and type.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WorldTest.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

using namespace engine;
using enginetest::Probe;
using Log = std::vector<std::string>;

namespace {

// Creates one probe object in the middle of its own first Update.
class Spawner : public Component {
public:
    // Notes the call before spawning. AddComponent runs the new probe's Awake and OnEnable inside
    // this very Update, so the log reads S.Update, Spawned.Awake, Spawned.OnEnable.
    void Update() override {
        enginetest::Note(*this, "Update");
        if (!spawned_) WithChild();
    }

private:
    void WithChild() {
        spawned_ = true;
        GameObject::Create("Spawned")->AddComponent<Probe>();
    }
    bool spawned_ = false;
};

// In Awake, looks for a descendant by child path, for an active object by its path from the
// root, and for a sibling by name, and says what it found: the hooks of a template must wait
// until the whole tree is there and active.
class PathSeeker : public Component {
public:
    std::string path;
    std::string global;
    std::string sibling;

    // The names are the keys of the JSON block, so "path": "a/b/c" fills path. The values have to
    // be in place before Awake, which reads them.
    void Properties(PropertyVisitor& v) override {
        v("path", path);
        v("global", global);
        v("sibling", sibling);
    }
    // A miss is reported too, so a hook run too early would put "missing a/b/c" in the log and
    // fail the comparison instead of going unnoticed.
    void Awake() override {
        if (!path.empty()) Report(path, transform()->Find(path) != nullptr);
        // GameObject::Find passes over inactive objects, so this also needs Root, a and b to count
        // as active while Root's own Awake is running.
        if (!global.empty()) Report(global, GameObject::Find(global) != nullptr);
        if (!sibling.empty() && transform()->parent())
            Report(sibling, transform()->parent()->Find(sibling) != nullptr);
    }

private:
    void Report(const std::string& what, bool found) {
        enginetest::Note(*this, (found ? "found " : "missing ") + what);
    }
};

// Switches its own object off when it wakes, the first time only.
class Switcher : public Component {
public:
    // No flag is needed for that: Awake is not run again on the next activation, so a later
    // SetActive(true) from the test lasts.
    void Awake() override { gameObject()->SetActive(false); }
};

// A marker type for the searches by type.
class Marker : public Component {};

}  // namespace

// JSON component lists name these types as text. Spawner and Marker are added in code through
// AddComponent and do without registration.
TILERISE_COMPONENT(Probe);
TILERISE_COMPONENT(PathSeeker);
TILERISE_COMPONENT(Switcher);

namespace {

class LifecycleTest : public enginetest::WorldTest {
protected:
    // Builds straight from JSON text, with no template registered. A null parent puts the object
    // at the root; malformed text makes parse throw, which fails the test.
    static GameObject* Build(const char* jsonText, Transform* parent = nullptr) {
        return Resources::Build(nlohmann::json::parse(jsonText), parent);
    }
};

TEST_F(LifecycleTest, HooksRunInOrderOverAnObjectsLife) {
    GameObject* g = WithProbe("A");
    EXPECT_EQ(TakeLog(), (Log{"A.Awake", "A.OnEnable"})) << "Awake and OnEnable at creation";

    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"A.Start", "A.Update", "A.LateUpdate"}));
    Frames(2);
    EXPECT_EQ(TakeLog(), (Log{"A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}));

    // Pause hooks are called directly, not queued for a frame: the log is compared with no Frames
    // call in between.
    World::ApplicationPause(true);
    World::ApplicationPause(false);
    EXPECT_EQ(TakeLog(), (Log{"A.OnApplicationPause(true)", "A.OnApplicationPause(false)"}));

    Destroy(g);
    EXPECT_TRUE(TakeLog().empty()) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"A.OnDisable", "A.OnDestroy"}));
    Frames(1);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsInTheNextFrame) {
    GameObject::Create("S")->AddComponent<Spawner>();
    Frames(1);
    // The newcomer gets no Start, Update or LateUpdate in the frame that created it, even though
    // LateUpdate was still to come.
    EXPECT_EQ(TakeLog(), (Log{"S.Update", "Spawned.Awake", "Spawned.OnEnable"}));
    Frames(1);
    // Spawned.Start comes ahead of S.Update although S is older: pending Starts run before the
    // frame's first Update.
    EXPECT_EQ(TakeLog(),
              (Log{"Spawned.Start", "S.Update", "Spawned.Update", "Spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsFramesAndStartsWhenEnabled) {
    GameObject* g = GameObject::Create("A");
    Probe* p = g->AddComponent<Probe>();
    // AddComponent has already run Awake and OnEnable by now, so switching off gives an OnDisable.
    // Start is still owed and waits for the enabling below.
    p->set_enabled(false);
    EXPECT_EQ(TakeLog(), (Log{"A.Awake", "A.OnEnable", "A.OnDisable"}));

    Frames(2);
    EXPECT_TRUE(TakeLog().empty()) << "no Start or Update while disabled";

    p->set_enabled(true);
    // Setting the value it already has must do nothing; a second OnEnable would show in the log.
    p->set_enabled(true);
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, PauseReachesOnlyActiveEnabledComponents) {
    WithProbe("On");
    // One is off through its object and the other through its component, so both conditions are
    // tried apart.
    WithProbe("Off")->SetActive(false);
    WithProbe("Disabled")->GetComponent<Probe>()->set_enabled(false);
    TakeLog();
    World::ApplicationPause(true);
    EXPECT_EQ(TakeLog(), (Log{"On.OnApplicationPause(true)"}));
}

// Ways an object can come into being inactive; each must wait for its first activation
// before Awake, and then get Awake once.
struct InactiveCase {
    const char* label;
    const char* json;      // built at the root
    const char* activate;  // path (from the built root, "" for itself) to SetActive(true)
};

class AwakeDeferred : public LifecycleTest, public testing::WithParamInterface<InactiveCase> {};

TEST_P(AwakeDeferred, UntilFirstActivation) {
    const InactiveCase& c = GetParam();
    GameObject* root = Build(c.json);
    // Relies on Find("") giving the transform itself, as the InactiveRoot case passes. In
    // UnderInactiveParent the target is Mid, not P: P's own flag is already on.
    GameObject* target = root->transform()->Find(c.activate)->gameObject();
    Frames(2);
    EXPECT_TRUE(TakeLog().empty());

    target->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"P.Awake", "P.OnEnable"}));
    Frames(1);
    EXPECT_EQ(TakeLog(), (Log{"P.Start", "P.Update", "P.LateUpdate"}));

    target->SetActive(false);
    target->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"P.OnDisable", "P.OnEnable"})) << "Awake and Start only once";
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, AwakeDeferred,
    testing::Values(
        InactiveCase{"InactiveRoot",
                     R"({"name": "P", "active": false, "components": [{"type": "Probe"}]})", ""},
        InactiveCase{"InactiveChild",
                     R"({"name": "R", "children": [
                          {"name": "P", "active": false, "components": [{"type": "Probe"}]}]})",
                     "P"},
        InactiveCase{"UnderInactiveParent",
                     R"({"name": "R", "children": [{"name": "Mid", "active": false, "children": [
                          {"name": "P", "components": [{"type": "Probe"}]}]}]})",
                     "Mid"}),
    [](const testing::TestParamInfo<InactiveCase>& info) { return info.param.label; });

TEST_F(LifecycleTest, ComponentAddedToInactiveObjectWaitsForActivation) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    // P is active by its own flag, yet AddComponent must hold back Awake because the parent is
    // off.
    WithProbe("P", parent->transform());
    EXPECT_TRUE(TakeLog().empty());
    parent->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"P.Awake", "P.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingFollowsTheNewParentsActiveState) {
    GameObject* on = GameObject::Create("On");
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* mover = WithProbe("M", off->transform());
    EXPECT_TRUE(TakeLog().empty());

    // Moving under an active parent counts as the first activation, so it brings the Awake that
    // creation held back; the later moves give just OnEnable or OnDisable.
    mover->transform()->SetParent(on->transform());
    EXPECT_EQ(TakeLog(), (Log{"M.Awake", "M.OnEnable"}));
    mover->transform()->SetParent(off->transform());
    EXPECT_EQ(TakeLog(), (Log{"M.OnDisable"}));
    EXPECT_FALSE(mover->activeInHierarchy());
    // A null parent makes M a root of the active scene. Its own flag alone counts then, and that
    // was not turned off.
    mover->transform()->SetParent(nullptr);
    EXPECT_EQ(TakeLog(), (Log{"M.OnEnable"}));
    EXPECT_EQ(mover->scene(), SceneManager::GetActiveScene());
}

TEST_F(LifecycleTest, TemplateHooksRunAfterTheWholeTreeIsBuilt) {
    // The tree is laid out to catch early hooks. First stands before Last, so its search succeeds
    // only if later siblings exist already; c is inactive, which child paths allow, while the
    // global path stops at the active b.
    Resources::RegisterTemplateText("Test/Seeker", R"({
        "name": "Root",
        "components": [{"type": "PathSeeker", "path": "a/b/c", "global": "Root/a/b"},
                       {"type": "Probe"}],
        "children": [
            {"name": "First", "components": [{"type": "PathSeeker", "sibling": "Last"}]},
            {"name": "a", "children": [{"name": "b", "children": [
                {"name": "c", "active": false}]}]},
            {"name": "Last", "components": [{"type": "Probe"}]}
        ]})");
    GameObject* root = Instantiate(Resources::LoadTemplate("Test/Seeker"));
    ASSERT_NE(root, nullptr);
    // Components of one object wake in the order listed, so PathSeeker's two reports precede the
    // probe's Awake. The objects a, b and c carry no components and leave no entries.
    EXPECT_EQ(TakeLog(), (Log{"Root.found a/b/c", "Root.found Root/a/b", "Root.Awake",
                              "Root.OnEnable", "First.found Last", "Last.Awake", "Last.OnEnable"}))
        << "parents before children, each after the whole tree exists";
}

TEST_F(LifecycleTest, HookSwitchingItsObjectOffHoldsBackTheRest) {
    // Switcher has to be listed before Probe: in the other order the probe would have woken before
    // the object went off.
    GameObject* g = Build(R"({"name": "P", "components": [{"type": "Switcher"}, {"type": "Probe"}],
                              "children": [{"name": "Kid", "components": [{"type": "Probe"}]}]})");
    EXPECT_FALSE(g->activeInHierarchy());
    EXPECT_TRUE(TakeLog().empty()) << "neither the later component nor the child woke";
    // Switcher has had its Awake, so nothing turns the object off again and the held-back hooks
    // run, parent first.
    g->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"P.Awake", "P.OnEnable", "Kid.Awake", "Kid.OnEnable"}));
}

TEST_F(LifecycleTest, TemplateUnderInactiveParentWaitsForIt) {
    Resources::RegisterTemplateText("Test/Probe",
                                    R"({"name": "P", "components": [{"type": "Probe"}]})");
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* g = Instantiate(Resources::LoadTemplate("Test/Probe"), parent->transform());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->parent(), parent);
    EXPECT_TRUE(TakeLog().empty());
    parent->SetActive(true);
    EXPECT_EQ(TakeLog(), (Log{"P.Awake", "P.OnEnable"}));
}

// Finding objects. The tree: Root/a/b/c (c inactive), Root/Hidden/Inside (Hidden inactive),
// a second root Other/a, and Kept/Deep under the persistent root.
class FindTest : public LifecycleTest {
protected:
    void SetUp() override {
        LifecycleTest::SetUp();
        root = Build(R"({"name": "Root", "tag": "Player", "children": [
            {"name": "a", "tag": "Enemy", "children": [{"name": "b", "children": [
                {"name": "c", "tag": "Enemy", "active": false}]}]},
            {"name": "Hidden", "active": false, "children": [{"name": "Inside", "tag": "Enemy"}]},
            {"name": "Twin", "tag": "Enemy"}
        ]})");
        Build(R"({"name": "Other", "children": [{"name": "a", "children": [{"name": "x"}]}]})");
        GameObject* kept = GameObject::Create("Kept");
        // The tag repeats the name of the parent object, so a tag search that matched names would
        // return Kept instead of Kept/Deep.
        GameObject::Create("Deep", kept->transform())->set_tag("Kept");
        DontDestroyOnLoad(kept);
    }
    static std::string NameOf(const GameObject* g) { return g ? g->name() : "(none)"; }
    // Climbs from the object to its root, putting each name in front: b, then a/b, then Root/a/b.
    // Null gives "(none)", so the tables can list failed searches as text.
    static std::string PathOf(const GameObject* g) {
        if (!g) return "(none)";
        std::string p = g->name();
        for (const GameObject* a = g->parent(); a; a = a->parent()) p = a->name() + "/" + p;
        return p;
    }

    GameObject* root = nullptr;
};

TEST_F(FindTest, TransformFindWalksChildPathsActiveOrNot) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"a", "Root/a"},
        {"a/b", "Root/a/b"},
        {"a/b/c", "Root/a/b/c"},                  // inactive itself
        {"Hidden/Inside", "Root/Hidden/Inside"},  // under an inactive parent
        {"b", "(none)"},                          // children only, not any descendant
        {"a/c", "(none)"},
        {"a/b/c/d", "(none)"},
        {"x", "(none)"},
    };
    for (auto [path, expected] : cases) {
        Transform* t = root->transform()->Find(path);
        EXPECT_EQ(PathOf(t ? t->gameObject() : nullptr), expected) << path;
    }
}

TEST_F(FindTest, GameObjectFindSeesOnlyActiveObjects) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Root/a/b", "Root/a/b"},
        {"/Root/a/b", "Root/a/b"},
        {"Other/a/x", "Other/a/x"},        // the path picks its root
        {"Root/a/b/c", "(none)"},          // inactive
        {"Root/Hidden/Inside", "(none)"},  // active itself, but under an inactive parent
        {"a/b", "(none)"},                 // a path starts at a root
        {"b", "Root/a/b"},                 // a plain name is looked for everywhere
        {"x", "Other/a/x"},
        {"c", "(none)"},
        {"Inside", "(none)"},
        {"Deep", "Kept/Deep"},  // the persistent root is searched too
        {"Kept/Deep", "Kept/Deep"},
        {"Nobody", "(none)"},
    };
    for (auto [query, expected] : cases)
        EXPECT_EQ(PathOf(GameObject::Find(query)), expected) << query;
}

TEST_F(FindTest, TagSearchesSeeOnlyActiveObjectsInOrder) {
    // Root/a/b/c and Root/Hidden/Inside carry the tag too; they are passed over because one is
    // inactive and the other has an inactive parent.
    EXPECT_EQ(PathOf(GameObject::FindWithTag("Enemy")), "Root/a");
    EXPECT_EQ(PathOf(GameObject::FindWithTag("Kept")), "Kept/Deep");
    EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
    std::vector<std::string> enemies;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy")) enemies.push_back(PathOf(g));
    EXPECT_EQ(enemies, (Log{"Root/a", "Root/Twin"}));
    EXPECT_TRUE(root->CompareTag("Player"));
}

TEST_F(FindTest, TypeSearchesActiveOrAlsoInactive) {
    root->transform()->Find("Hidden/Inside")->gameObject()->AddComponent<Marker>();
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), nullptr);
    Marker* hidden = GameObject::FindObjectOfType<Marker>(true);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(PathOf(hidden->gameObject()), "Root/Hidden/Inside");

    Marker* twin = root->transform()->Find("Twin")->gameObject()->AddComponent<Marker>();
    Marker* deep = GameObject::Find("Deep")->AddComponent<Marker>();
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), twin);
    // Scene objects come before the persistent root's, so twin precedes deep.
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>(), (std::vector<Marker*>{twin, deep}));
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>(true).size(), 3u);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), twin);
    // Hidden comes before Twin among Root's children, so letting inactive objects in changes the
    // first match from twin to hidden.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), hidden);
}

TEST_F(FindTest, DestroyedObjectsAreNotFound) {
    GameObject* a = GameObject::Find("Root/a");
    a->AddComponent<Marker>();
    // No frame runs after this, so the searches have to leave out a destroyed object and its
    // children at once, though OnDestroy waits for the frame's end. Even the search that includes
    // inactive objects gives null.
    Destroy(a);
    EXPECT_EQ(GameObject::Find("Root/a/b"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(PathOf(GameObject::FindWithTag("Enemy")), "Root/Twin");
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(root->transform()->Find("a"), nullptr);
}

}  // namespace
