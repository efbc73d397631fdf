// Scene loads (what goes, what stays, when it is done), templates read from asset files, and
// copies of live objects. The asset files are under tests/fixtures/assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "WorldTest.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using enginetest::Probe;
using Log = std::vector<std::string>;

namespace {

// Loads scenes, builds objects from templates and copies live objects, then compares the resulting
// trees, fields and lifecycle calls with what the fixture files hold. SceneBlock carries stored
// values through its Properties, SceneSeeker records what exists when its Awake runs, and Probe
// writes lifecycle lines to a log that TakeLog hands over. SceneTest points Resources at the
// fixtures, and a requested load takes effect in the next frame, which LoadAndWait steps.
// CloneTest adds a Tower changed after it was built, so that current values can be told from those
// in the file.
enum class BlockKind { None, Small, Large };

// A component with one stored field of every kind a file can hold, and one runtime field.
class SceneBlock : public Component {
public:
    int height = 0;
    float weight = 0;
    std::string label;
    bool flag = false;
    Vector3 offset;
    Color tint;
    std::vector<int> levels;
    std::vector<std::string> names;
    BlockKind kind = BlockKind::None;

    int hits = 0;  // runtime state, never stored
    // Not visited by Properties either. It is set in Awake alone, so a test can tell whether an
    // object has come to life.
    bool awoken = false;

    // The one list of stored fields, used both for reading files and for copying live objects. A
    // field missing here is neither read nor copied: hits set to 5 on an original is 0 on its
    // copy. The quoted names are the keys in the JSON.
    void Properties(PropertyVisitor& v) override {
        v("height", height);
        v("weight", weight);
        v("label", label);
        v("flag", flag);
        v("offset", offset);
        v("tint", tint);
        v("levels", levels);
        v("names", names);
        v("kind", kind);
    }
    void Awake() override { awoken = true; }
};

// In Awake, looks for another object of the scene by path and notes whether it was there.
class SceneSeeker : public Component {
public:
    std::string target;
    void Properties(PropertyVisitor& v) override { v("target", target); }
    // Relies on two things: target has already been filled in through Properties, and the other
    // objects of the scene are already built. The log line tells which way the search went.
    void Awake() override {
        enginetest::Note(*this, (GameObject::Find(target) ? "found " : "missing ") + target);
    }
};

}  // namespace

// Registration lets a file create a component by its type name, as in "type": "SceneBlock".
// Without it the fixtures could not build these test classes.
TILERISE_COMPONENT(Probe);
TILERISE_COMPONENT(SceneBlock);
TILERISE_COMPONENT(SceneSeeker);

namespace {

// Keeps the order of the list, so comparing names also checks the order of the objects.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* g : objects) out.push_back(g->name());
    return out;
}

std::vector<std::string> ChildNames(const GameObject* g) {
    std::vector<std::string> out;
    for (auto& ch : g->children()) out.push_back(ch->name());
    return out;
}

// The path is relative to g and leaves out g's own name, as in "Floor1/Room". Inactive children
// are found too, as the Basement tests need. Gives null when nothing is at the path.
GameObject* Child(const GameObject* g, const char* path) {
    Transform* t = g->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Null stands both for a missing object and for an object without a SceneBlock.
SceneBlock* BlockAt(const GameObject* g, const char* path) {
    GameObject* c = Child(g, path);
    return c ? c->GetComponent<SceneBlock>() : nullptr;
}

// Counts line ends, so a message counts once it is finished with a newline.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class SceneTest : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Resources::SetSearchPaths({std::string(TILERISE_SOURCE_DIR) + "/tests/fixtures/assets"});
        // Keeps the log to lifecycle calls. The tests compare whole logs after stepping frames,
        // and lines written on each frame would break those comparisons.
        Probe::logFrames = false;
    }
    // The request alone changes nothing; the single frame carries it out, so the returned
    // operation is done unless something is wrong.
    static AsyncOperation LoadAndWait(const std::string& name) {
        AsyncOperation op = SceneManager::LoadSceneAsync(name);
        Frames(1);
        return op;
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsThePersistentRoot) {
    GameObject* old = WithProbe("Old");
    WithProbe("OldChild", old->transform());
    GameObject* keeper = WithProbe("Keeper");
    WithProbe("KeeperChild", keeper->transform());
    DontDestroyOnLoad(keeper);
    // Lets the objects start, and the TakeLog after it throws away their start-up lines, so the
    // next log holds just what the load causes.
    Frames(1);
    TakeLog();

    AsyncOperation op = LoadAndWait("Lobby");
    ASSERT_TRUE(op.isDone());
    // Every object going away is disabled before the first is destroyed, parent ahead of child in
    // both rounds. Keeper and its child do not appear, although a load took place.
    EXPECT_EQ(TakeLog(),
              (Log{"Old.OnDisable", "OldChild.OnDisable", "Old.OnDestroy", "OldChild.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
    EXPECT_EQ(Names(SceneManager::GetActiveScene()->GetRootGameObjects()), (Log{"LobbyRoot"}));
    EXPECT_EQ(Names(SceneManager::PersistentScene()->GetRootGameObjects()), (Log{"Keeper"}));
    // GameObject::Find looks through the persistent scene as well as the active one.
    EXPECT_NE(GameObject::Find("Keeper/KeeperChild"), nullptr);
    EXPECT_NE(GameObject::Find("LobbyRoot/Door"), nullptr);
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    EXPECT_EQ(keeper->scene(), SceneManager::PersistentScene());

    // One more frame would show calls that the load had put off for the kept objects.
    Frames(1);
    EXPECT_TRUE(TakeLog().empty()) << "the kept objects live on undisturbed";
}

TEST_F(SceneTest, LoadIsDoneInTheFrameAfterTheRequest) {
    WithProbe("Old");
    AsyncOperation op = SceneManager::LoadSceneAsync("Lobby");
    // Checked before any frame has run: a request must leave the running scene whole, so code that
    // asks for a load can go on using its objects until the frame ends.
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(op.progress(), 0.0f);
    EXPECT_TRUE(SceneManager::IsLoading());
    EXPECT_NE(GameObject::Find("Old"), nullptr) << "the old scene stays until the next frame";
    EXPECT_EQ(GameObject::Find("LobbyRoot"), nullptr);

    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_FALSE(SceneManager::IsLoading());
    EXPECT_TRUE(SceneManager::GetActiveScene()->isLoaded());
    EXPECT_NE(GameObject::Find("LobbyRoot"), nullptr);
}

TEST_F(SceneTest, NewerRequestReplacesAnOlderOne) {
    AsyncOperation older = SceneManager::LoadSceneAsync("Town");
    AsyncOperation newer = SceneManager::LoadSceneAsync("Lobby");
    EXPECT_FALSE(older.isDone()) << "nothing has changed yet";
    EXPECT_FALSE(newer.isDone());
    Frames(1);
    // A replaced request is finished along with the newer one, so code waiting on it does not wait
    // forever.
    EXPECT_TRUE(older.isDone());
    EXPECT_TRUE(newer.isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
    // Mayor belongs to Town, so its absence shows that the older scene did not end up beside
    // Lobby.
    EXPECT_EQ(GameObject::Find("Mayor"), nullptr);
}

TEST_F(SceneTest, NewSceneStartsInItsLoadFrame) {
    LoadAndWait("Probed");
    // Start comes in the load frame itself, not one frame later: LoadAndWait steps a single frame
    // and all three calls are in the log.
    EXPECT_EQ(TakeLog(), (Log{"P.Awake", "P.OnEnable", "P.Start"}));
}

// Scene files that cannot be read: each gives an empty scene of that name and one line on
// stderr naming the file.
struct BadScene {
    // Serves as the name to load, the name expected on the empty scene and the name of the test
    // case.
    const char* scene;
    const char* said;
};

class UnreadableScene : public SceneTest, public testing::WithParamInterface<BadScene> {};

TEST_P(UnreadableScene, GivesAnEmptySceneAndOneLine) {
    WithProbe("Old");
    testing::internal::CaptureStderr();
    AsyncOperation op = LoadAndWait(GetParam().scene);
    // Further frames would bring out a message repeated per frame, or a second try at loading;
    // either would make the line count more than one.
    Frames(2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_NE(err.find(GetParam().said), std::string::npos) << err;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), GetParam().scene);
    EXPECT_TRUE(SceneManager::GetActiveScene()->GetRootGameObjects().empty());
    // A failed load still removes the old scene and finishes its operation.
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenes, UnreadableScene,
                         testing::Values(BadScene{"NoSuchScene", "Scenes/NoSuchScene"},
                                         BadScene{"Broken", "Scenes/Broken"}),
                         [](const testing::TestParamInfo<BadScene>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and needs them to be unique, which a new scene name has to respect.
                             return std::string(info.param.scene);
                         });

TEST_F(SceneTest, SceneHooksRunAfterTheWholeSceneIsBuilt) {
    LoadAndWait("Town");
    // Waking each root as soon as it was built would log "missing" here, because Market comes
    // after Mayor.
    EXPECT_EQ(TakeLog(), (Log{"Mayor.found Market/Stall"})) << "a later root exists at Awake";
    EXPECT_TRUE(BlockAt(GameObject::Find("Market"), "Stall")->awoken);
}

TEST_F(SceneTest, TemplateFileBuildsItsWholeTree) {
    GameObject* parent = GameObject::Create("Parent");
    const Template* tmpl = Resources::LoadTemplate("Prefabs/Tower");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Tower"), tmpl) << "templates are read once";
    GameObject* tower = Instantiate(tmpl, parent->transform());
    ASSERT_NE(tower, nullptr);

    EXPECT_EQ(tower->parent(), parent);
    EXPECT_EQ(tower->name(), "Tower");
    EXPECT_EQ(tower->tag(), "Building");
    EXPECT_EQ(tower->layer(), 3);
    EXPECT_EQ(tower->transform()->localPosition, Vector3(1, 2, 3));
    EXPECT_EQ(tower->transform()->localScale, Vector3(2, 2, 2));
    EXPECT_NEAR(tower->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(ChildNames(tower), (Log{"Floor1", "Roof", "Basement"}));

    SceneBlock* b = tower->GetComponent<SceneBlock>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->TypeName(), "SceneBlock");
    EXPECT_EQ(b->height, 12);
    // 2.5 has an exact binary form, so plain equality is enough for this float.
    EXPECT_EQ(b->weight, 2.5f);
    EXPECT_EQ(b->label, "tower");
    EXPECT_TRUE(b->flag);
    EXPECT_EQ(b->offset, Vector3(0.5f, 1, -1));
    // The green channel is 128 of 255, about 0.502 and not 0.5.
    EXPECT_EQ(b->tint, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(b->levels, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(b->names, (Log{"north", "south"}));
    EXPECT_EQ(b->kind, BlockKind::Large);
    EXPECT_TRUE(b->awoken);

    EXPECT_EQ(BlockAt(tower, "Floor1/Room")->label, "room");
    EXPECT_EQ(BlockAt(tower, "Floor1/Room")->height, 0) << "absent fields keep their defaults";
}

TEST_F(SceneTest, NestedTemplateTakesTheNodesOverrides) {
    GameObject* tower = Instantiate(Resources::LoadTemplate("Prefabs/Tower"));
    GameObject* roof = Child(tower, "Roof");
    ASSERT_NE(roof, nullptr) << "the node's name replaces the template's";
    EXPECT_EQ(ChildNames(roof), (Log{"Pane"}));
    EXPECT_EQ(roof->transform()->localPosition, Vector3(0, 10, 0));
    // The node gives its own position but no scale, so a value it leaves out falls back to the
    // template and not to the default of 1.
    EXPECT_EQ(roof->transform()->localScale, Vector3(0.5f, 0.5f, 0.5f)) << "kept from the template";
    ASSERT_EQ(roof->GetComponents<SceneBlock>().size(), 1u) << "an override is not a second one";
    EXPECT_EQ(roof->GetComponent<SceneBlock>()->label, "roof window");
    EXPECT_EQ(roof->GetComponent<SceneBlock>()->height, 3);
}

TEST_F(SceneTest, NodeOverTemplateMatchesComponentsOfOneTypeInOrder) {
    // Registers a template from text, so this case needs no fixture file.
    Resources::RegisterTemplateText("Test/Pair", R"({"name": "Pair", "components": [
        {"type": "SceneBlock", "label": "a", "height": 1},
        {"type": "SceneBlock", "label": "b", "height": 2}]})");
    // Components pair up by type and position: the first SceneBlock of the node changes the
    // template's first, the second its second. The third finds no partner and is added as a new
    // one.
    GameObject* g =
        Resources::Build(nlohmann::json::parse(R"({"template": "Test/Pair", "components": [
        {"type": "SceneBlock", "label": "A"}, {"type": "SceneBlock", "label": "B"},
        {"type": "SceneBlock", "label": "C"}]})"),
                         nullptr);
    std::vector<std::string> labels;
    std::vector<int> heights;
    for (SceneBlock* b : g->GetComponents<SceneBlock>()) {
        labels.push_back(b->label);
        heights.push_back(b->height);
    }
    EXPECT_EQ(labels, (Log{"A", "B", "C"}));
    // The node sets labels alone, so heights 1 and 2 come through from the template, while the
    // added C has the default 0.
    EXPECT_EQ(heights, (std::vector<int>{1, 2, 0}));
}

TEST_F(SceneTest, NestedInterfaceTemplateTakesRectAndEnabledOverrides) {
    GameObject* panel = Instantiate(Resources::LoadTemplate("Prefabs/Panel"));
    ASSERT_NE(panel, nullptr);
    GameObject* badge = Child(panel, "TopBadge");
    ASSERT_NE(badge, nullptr);
    // Interface objects have a RectTransform in place of the plain Transform; the cast gives null
    // if the template was built with the wrong kind.
    auto* rect = dynamic_cast<RectTransform*>(badge->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition, Vector2(10, -20));
    EXPECT_EQ(rect->sizeDelta, Vector2(64, 64));
    EXPECT_EQ(rect->anchorMin, Vector2(0, 1));
    EXPECT_EQ(rect->pivot, Vector2(0, 1));
    SceneBlock* b = badge->GetComponent<SceneBlock>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->enabled());
    EXPECT_EQ(b->label, "badge");
}

TEST_F(SceneTest, InactiveChildrenOfATemplateWaitForActivation) {
    GameObject* tower = Instantiate(Resources::LoadTemplate("Prefabs/Tower"));
    GameObject* basement = Child(tower, "Basement");
    ASSERT_NE(basement, nullptr);
    EXPECT_FALSE(basement->activeSelf());
    EXPECT_FALSE(basement->activeInHierarchy());
    // The component exists and can be reached, but its Awake has not run, because its object has
    // been inactive since it was built.
    EXPECT_FALSE(basement->GetComponent<SceneBlock>()->awoken);
    EXPECT_TRUE(BlockAt(tower, "Floor1/Room")->awoken);
    // Awake runs inside this call; no frame is stepped before the check.
    basement->SetActive(true);
    EXPECT_TRUE(basement->GetComponent<SceneBlock>()->awoken);
}

TEST_F(SceneTest, InstantiateWithoutParentMakesARootOfTheActiveScene) {
    // Gives the active scene a known root first, so the list below also shows that a new root goes
    // to the end.
    LoadAndWait("Lobby");
    GameObject* tower = Instantiate(Resources::LoadTemplate("Prefabs/Tower"));
    EXPECT_EQ(tower->parent(), nullptr);
    EXPECT_EQ(tower->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(Names(SceneManager::GetActiveScene()->GetRootGameObjects()),
              (Log{"LobbyRoot", "Tower"}));
}

TEST_F(SceneTest, MissingTemplateIsReportedOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Nothing"), nullptr);
    // The second request gives null again without a message, so a failed lookup is remembered.
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Nothing"), nullptr);
    // The cast picks the template overload, since a bare nullptr would fit the one for live
    // objects as well. A null template gives null and adds no line to the error output.
    EXPECT_EQ(Instantiate(static_cast<const Template*>(nullptr)), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_NE(err.find("Prefabs/Nothing"), std::string::npos) << err;
}

TEST_F(SceneTest, ResourceFileIsFoundBesideAFolderOfTheSameName) {
    // The same path names a file and a folder, and the lookup must settle on the file. Loading
    // "Prefabs/Shadowed/Part" then shows that the folder can still be reached.
    const Template* t = Resources::LoadTemplate("Prefabs/Shadowed");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tree().value("name", ""), "Shadowed");
    ASSERT_NE(Resources::LoadTemplate("Prefabs/Shadowed/Part"), nullptr);
    auto bytes = Resources::LoadBytes("Prefabs/Shadowed");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(bytes->find("Front"), std::string::npos);
}

// Copies of live objects take what is stored (fields, transforms, children, active flags)
// as it is now, and nothing of the runtime state.
class CloneTest : public SceneTest {
protected:
    // Changes the tower in each way a copy has to follow: stored fields, runtime state, position,
    // a second component of the same type, an added child and a child switched off. The file's
    // height is 12, so a copy with 99 was taken from the live object and not from the template.
    void SetUp() override {
        SceneTest::SetUp();
        original = Instantiate(Resources::LoadTemplate("Prefabs/Tower"));
        SceneBlock* b = original->GetComponent<SceneBlock>();
        b->height = 99;
        b->label = "changed";
        b->hits = 5;
        original->transform()->localPosition = {7, 8, 9};
        original->AddComponent<SceneBlock>()->label = "second";
        GameObject* flag = GameObject::Create("Flag", original->transform());
        flag->AddComponent<SceneBlock>()->label = "flag";
        Child(original, "Floor1")->SetActive(false);
        target = GameObject::Create("Target");
    }
    GameObject* original = nullptr;
    GameObject* target = nullptr;
};

TEST_F(CloneTest, CopiesStoredFieldsAndChildren) {
    GameObject* copy = Instantiate(original, target->transform());
    ASSERT_NE(copy, nullptr);
    // A copy of a live object gets the suffix; an object built from a template keeps the plain
    // name "Tower".
    EXPECT_EQ(copy->name(), "Tower(Clone)");
    EXPECT_EQ(copy->parent(), target);
    EXPECT_EQ(copy->tag(), "Building");
    EXPECT_EQ(copy->layer(), 3);
    // The local position is copied as it stands and applies under the new parent; it is not worked
    // out again from the place in the world.
    EXPECT_EQ(copy->transform()->localPosition, Vector3(7, 8, 9));
    EXPECT_EQ(copy->transform()->localScale, Vector3(2, 2, 2));
    // Flag was added after the tower was built and is copied in its place as the last child.
    EXPECT_EQ(ChildNames(copy), (Log{"Floor1", "Roof", "Basement", "Flag"}));
    EXPECT_FALSE(Child(copy, "Floor1")->activeSelf());
    EXPECT_FALSE(Child(copy, "Basement")->activeSelf());
    EXPECT_EQ(BlockAt(copy, "Floor1/Room")->label, "room");
    EXPECT_EQ(BlockAt(copy, "Flag")->label, "flag");
    EXPECT_EQ(BlockAt(copy, "Roof")->label, "roof window");

    // Order matters here: the component from the file comes first with its changed values, and the
    // one added later follows.
    std::vector<SceneBlock*> blocks = copy->GetComponents<SceneBlock>();
    ASSERT_EQ(blocks.size(), 2u) << "two components of one type stay two";
    EXPECT_EQ(blocks[0]->label, "changed");
    EXPECT_EQ(blocks[0]->height, 99);
    EXPECT_EQ(blocks[0]->names, (Log{"north", "south"}));
    EXPECT_EQ(blocks[0]->kind, BlockKind::Large);
    EXPECT_EQ(blocks[0]->tint, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(blocks[1]->label, "second");
}

TEST_F(CloneTest, LeavesRuntimeStateAndTheOriginalAlone) {
    GameObject* copy = Instantiate(original);
    SceneBlock* b = copy->GetComponent<SceneBlock>();
    // The original has 5; hits is not among the visited properties, so the copy begins at its
    // default.
    EXPECT_EQ(b->hits, 0);
    EXPECT_TRUE(b->awoken) << "a copy has a life of its own";
    // Basement is inactive in the copy too, so its Awake waits there as it does in an object built
    // from the template.
    EXPECT_FALSE(BlockAt(copy, "Basement")->awoken);
    // The copy is changed and the original then read, which would expose a label or a child shared
    // between the two.
    b->label = "copy";
    Child(copy, "Flag")->set_name("Moved");
    EXPECT_EQ(original->GetComponent<SceneBlock>()->label, "changed");
    EXPECT_NE(Child(original, "Flag"), nullptr);
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
}

TEST_F(CloneTest, CopiesInterfaceRects) {
    GameObject* panel = Instantiate(Resources::LoadTemplate("Prefabs/Panel"));
    auto* badgeRect = dynamic_cast<RectTransform*>(Child(panel, "TopBadge")->transform());
    // Moves the badge away from the (10, -20) that the template gives, so a copy at (30, 40) must
    // have read the live rect.
    badgeRect->anchoredPosition = {30, 40};
    GameObject* copy = Instantiate(panel);
    auto* rect = dynamic_cast<RectTransform*>(Child(copy, "TopBadge")->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition, Vector2(30, 40));
    EXPECT_EQ(rect->sizeDelta, Vector2(64, 64));
    // The root of the copy has to be an interface object as well, not just the badge below it.
    EXPECT_NE(dynamic_cast<RectTransform*>(copy->transform()), nullptr);
}

}  // namespace
