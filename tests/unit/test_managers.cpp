// Managers: one instance each, initialised once, held under the persistent "Manager" root,
// adopted when placed by hand; and DoNotDestroy keeping its object across scene loads.
#include <gtest/gtest.h>

#include <functional>

#include "WorldTest.h"
#include "app/DoNotDestroy.h"
#include "app/ManagerTemplate.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Counts its Init runs; registered, so a scene file can place it.
class CountingManager : public ManagerTemplate<CountingManager> {
public:
    int initRuns = 0;
    // Passes on to the base after counting, so the count adds to the base's work without replacing
    // it.
    void Init() override {
        ++initRuns;
        ManagerBase::Init();
    }
};

// Not registered: its object is named from the type itself.
class QuietManager : public ManagerTemplate<QuietManager> {};

}  // namespace

TILERISE_COMPONENT(CountingManager);

namespace {

class ManagerTest : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Scene names given to Load are looked up in the test fixtures. Where a test loads scenes
        // after World::Reset, it makes this call again.
        Resources::SetSearchPaths({std::string(TILERISE_SOURCE_DIR) + "/tests/fixtures/assets"});
    }
    static void Load(const std::string& scene) {
        // The load is asynchronous, so one frame is run to let it finish; callers look for the
        // scene's objects right after.
        SceneManager::LoadSceneAsync(scene);
        Frames(1);
    }
    static void ExpectUnderTheManagerRoot(const Component* m) {
        GameObject* root = m->gameObject()->parent();
        // Stops this helper before the null pointer is used; the calling test itself carries on.
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "Manager");
        EXPECT_EQ(root->tag(), "ManagerRoot");
        EXPECT_EQ(root->parent(), nullptr);
        EXPECT_EQ(root->scene(), SceneManager::PersistentScene());
    }
};

TEST_F(ManagerTest, InstanceTwiceGivesOneObjectInitialisedOnce) {
    CountingManager* a = CountingManager::Instance();
    CountingManager* b = CountingManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->initRuns, 1);
    EXPECT_TRUE(a->bInit);
    // Inactive objects are counted too, so a spare copy that was merely switched off would be
    // noticed.
    EXPECT_EQ(GameObject::FindObjectsOfType<CountingManager>(true).size(), 1u);
}

TEST_F(ManagerTest, ObjectIsNamedAfterTheTypeUnderOneManagerRoot) {
    // std::function turns the differing pointer types into Component*, so managers of both types
    // share one loop.
    const std::vector<std::pair<std::function<Component*()>, const char*>> cases = {
        {[] { return CountingManager::Instance(); }, "CountingManager"},
        {[] { return QuietManager::Instance(); }, "QuietManager"},
    };
    for (auto& [instance, name] : cases) {
        Component* m = instance();
        EXPECT_EQ(m->gameObject()->name(), name);
        ExpectUnderTheManagerRoot(m);
        EXPECT_EQ(GameObject::Find(std::string("Manager/") + name), m->gameObject()) << name;
    }
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("ManagerRoot").size(), 1u);
    // Both managers from the loop hang under one root, hence two children.
    EXPECT_EQ(GameObject::Find("Manager")->transform()->childCount(), 2);
}

TEST_F(ManagerTest, ManagerSurvivesSceneLoads) {
    CountingManager* m = CountingManager::Instance();
    // The plain pointer would be left dangling if a load destroyed the manager; the Ref turns
    // false instead and can be tested first.
    Ref<CountingManager> ref = m;
    Load("Lobby");
    Load("Town");
    EXPECT_TRUE(ref);
    EXPECT_EQ(CountingManager::Instance(), m);
    EXPECT_EQ(m->initRuns, 1);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("ManagerRoot").size(), 1u);
}

// A manager placed by hand, in code or in a scene file, with Init already run or not: the
// first Instance adopts that very object under the root, running Init only if it has not
// run, and from then on it survives scene loads.
struct PlacedCase {
    const char* label;
    bool fromSceneFile;
    bool initBefore;
};

class PlacedManager : public ManagerTest, public testing::WithParamInterface<PlacedCase> {};

TEST_P(PlacedManager, IsAdoptedAndSurvivesALoad) {
    const PlacedCase& c = GetParam();
    CountingManager* placed = nullptr;
    if (c.fromSceneFile) {
        Load("WithManager");
        placed = GameObject::FindObjectOfType<CountingManager>();
    } else {
        GameObject* holder = GameObject::Create("Holder");
        // The holder gives the manager a parent that belongs to the scene. Adoption must take it
        // out from there, or it would be destroyed along with Holder at the next load.
        placed = GameObject::Create("Placed", holder->transform())->AddComponent<CountingManager>();
    }
    ASSERT_NE(placed, nullptr);
    // Init run by hand here must be recognised by Instance: the count is 1 either way, from this
    // call or from Instance.
    if (c.initBefore) placed->Init();

    EXPECT_EQ(CountingManager::Instance(), placed);
    EXPECT_EQ(placed->initRuns, 1);
    ExpectUnderTheManagerRoot(placed);

    Ref<CountingManager> ref = placed;
    Load("Lobby");
    ASSERT_TRUE(ref);
    EXPECT_EQ(CountingManager::Instance(), placed);
    EXPECT_EQ(placed->initRuns, 1);
    EXPECT_EQ(GameObject::FindObjectsOfType<CountingManager>(true).size(), 1u);
    EXPECT_EQ(GameObject::Find("Holder"), nullptr) << "what held it went with its scene";
}

INSTANTIATE_TEST_SUITE_P(Managers, PlacedManager,
                         testing::Values(PlacedCase{"InCode", false, false},
                                         PlacedCase{"InCodeAlreadyInitialised", false, true},
                                         PlacedCase{"InSceneFile", true, false},
                                         PlacedCase{"InSceneFileAlreadyInitialised", true, true}),
                         [](const testing::TestParamInfo<PlacedCase>& info) {
                             return info.param.label;
                         });

TEST_F(ManagerTest, FreshEngineGivesAFreshManager) {
    // The high count marks the old instance: had it outlived the reset, initRuns would read 40 or
    // 41, not 1. Comparing addresses would prove less, since freed memory can be reused.
    CountingManager::Instance()->initRuns = 40;
    World::Reset();
    CountingManager* m = CountingManager::Instance();
    EXPECT_EQ(m->initRuns, 1);
    EXPECT_EQ(GameObject::FindObjectsOfType<CountingManager>().size(), 1u);
}

TEST_F(ManagerTest, DoNotDestroyKeepsItsObjectAcrossLoads) {
    for (bool fromSceneFile : {false, true}) {
        SCOPED_TRACE(fromSceneFile ? "from a scene file" : "made in code");
        // Each round starts from nothing; otherwise the persistent Keeper of the first round could
        // answer the searches of the second.
        World::Reset();
        Resources::SetSearchPaths({std::string(TILERISE_SOURCE_DIR) + "/tests/fixtures/assets"});
        if (fromSceneFile) {
            Load("WithKeeper");
        } else {
            GameObject* keeper = GameObject::Create("Keeper");
            GameObject::Create("Kid", keeper->transform());
            // Added last, when Kid is already attached: the move to the persistent scene takes the
            // children along.
            keeper->AddComponent<DoNotDestroy>();
            // A plain object beside it shows that the loads do clear the scene.
            GameObject::Create("Passing");
        }
        Ref<GameObject> keeper = GameObject::Find("Keeper");
        ASSERT_TRUE(keeper);
        EXPECT_EQ(keeper->scene(), SceneManager::PersistentScene());
        Load("Lobby");
        Load("Lobby");
        EXPECT_TRUE(keeper);
        EXPECT_NE(GameObject::Find("Keeper/Kid"), nullptr);
        EXPECT_EQ(GameObject::Find("Passing"), nullptr);
    }
}

}  // namespace
