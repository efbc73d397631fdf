// The transform an object is made with: an interface object's is the interface module's
// RectTransform, made by name through the component registry; a name never adds a second.
#include <gtest/gtest.h>

#include "WorldTest.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class TransformKinds : public enginetest::WorldTest {};

}  // namespace

TEST_F(TransformKinds, ARectObjectGetsARectTransformAndAPlainOneAPlainTransform) {
    GameObject* widget = GameObject::Create("Widget", nullptr, true);
    EXPECT_NE(dynamic_cast<RectTransform*>(widget->transform()), nullptr);
    EXPECT_EQ(widget->transform()->TypeName(), "RectTransform");

    GameObject* tower = GameObject::Create("Tower");
    EXPECT_EQ(dynamic_cast<RectTransform*>(tower->transform()), nullptr);
    EXPECT_EQ(tower->transform()->TypeName(), "Transform");
}

TEST_F(TransformKinds, ATransformIsNeverAddedByName) {
    for (bool rect : {false, true}) {
        GameObject* g = GameObject::Create("Object", nullptr, rect);
        Transform* own = g->transform();
        EXPECT_EQ(g->AddComponent("RectTransform"), nullptr);
        EXPECT_EQ(g->transform(), own);
        EXPECT_EQ(g->components().size(), 1u) << "the object's own transform alone";
    }
}
