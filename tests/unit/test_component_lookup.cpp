// GetComponent keeps its last answers per object; they must stay what a fresh search finds
// while components are destroyed, removed and added.
#include <gtest/gtest.h>

#include "WorldTest.h"

using namespace engine;

namespace {

class Base : public Component {};
class Left : public Base {};
class Right : public Base {};
class Other : public Component {};

// What a search without remembered answers finds: the first live component of that type.
template <typename T>
T* Searched(const GameObject* g) {
    for (const auto& c : g->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
    return nullptr;
}

class ComponentLookupTest : public enginetest::WorldTest {
protected:
    // Each lookup, in an order that keeps evicting the remembered answers, against a search.
    static void ExpectAllAnswersFresh(const GameObject* g) {
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(g->GetComponent<Base>(), Searched<Base>(g));
            EXPECT_EQ(g->GetComponent<Left>(), Searched<Left>(g));
            EXPECT_EQ(g->GetComponent<Right>(), Searched<Right>(g));
            EXPECT_EQ(g->GetComponent<Other>(), Searched<Other>(g));
        }
    }
};

TEST_F(ComponentLookupTest, AnswersFollowDestroyRemovalAndAdding) {
    GameObject* g = GameObject::Create("G");
    Left* left = g->AddComponent<Left>();
    Right* right = g->AddComponent<Right>();
    ExpectAllAnswersFresh(g);
    EXPECT_EQ(g->GetComponent<Base>(), left) << "the first one that is a Base";
    EXPECT_EQ(g->GetComponent<Other>(), nullptr);

    Destroy(left);  // dead at once, removed at the end of the frame
    ExpectAllAnswersFresh(g);
    EXPECT_EQ(g->GetComponent<Base>(), right);
    EXPECT_EQ(g->GetComponent<Left>(), nullptr);
    Frames(1);
    ExpectAllAnswersFresh(g);

    Left* later = g->AddComponent<Left>();
    Other* other = g->AddComponent<Other>();
    ExpectAllAnswersFresh(g);
    EXPECT_EQ(g->GetComponent<Base>(), right) << "an added one comes after the older ones";
    EXPECT_EQ(g->GetComponent<Left>(), later);
    EXPECT_EQ(g->GetComponent<Other>(), other);

    // Removing a component in front of a remembered one moves it in the list.
    Destroy(right);
    Frames(1);
    ExpectAllAnswersFresh(g);
    EXPECT_EQ(g->GetComponent<Base>(), later);
    Destroy(later);
    Destroy(other);
    Frames(1);
    ExpectAllAnswersFresh(g);
    EXPECT_EQ(g->GetComponent<Base>(), nullptr);
}

}  // namespace
