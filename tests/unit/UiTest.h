// What the interface tests share: a fresh world on a chosen screen, widgets built in a line
// each, and a finger that presses, moves and lifts one frame at a time.
#pragma once

#include <string>

#include "WorldTest.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace enginetest {

// Where a widget sits in its parent; the defaults are a 100 x 100 square at the centre.
struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    engine::Vector2 position;
    engine::Vector2 size{100, 100};
};

inline Place Stretch(engine::Vector2 inset = {}) {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * inset.x, -2 * inset.y}};
}

// A square of the given size with its bottom-left corner at (x, y) of its parent's.
inline Place At(float x, float y, float w, float h) {
    return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}};
}

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Device::Reset();
        engine::Input::Reset();
        engine::EventSystem::Reset();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::Device::Reset();
        engine::Input::Reset();
    }

    static engine::RectTransform* RectOf(engine::GameObject* g) {
        return static_cast<engine::RectTransform*>(g->transform());
    }

    static engine::GameObject* Widget(const std::string& name, engine::GameObject* parent,
                                      const Place& p) {
        engine::GameObject* g =
            engine::GameObject::Create(name, parent ? parent->transform() : nullptr, true);
        engine::RectTransform* rt = RectOf(g);
        rt->anchorMin = p.anchorMin;
        rt->anchorMax = p.anchorMax;
        rt->pivot = p.pivot;
        rt->anchoredPosition = p.position;
        rt->sizeDelta = p.size;
        return g;
    }

    // A screen-covering canvas drawn at the given sorting order.
    static engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* g = Widget(name, nullptr, Stretch());
        g->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return g;
    }

    // A widget with a plain image: something a press lands on.
    static engine::GameObject* Panel(const std::string& name, engine::GameObject* parent,
                                     const Place& p) {
        engine::GameObject* g = Widget(name, parent, p);
        g->AddComponent<engine::Image>();
        return g;
    }

    // The finger: each call sets the pointer and runs one frame.
    static void Press(engine::Vector2 at) { Step(at, true); }
    static void Move(engine::Vector2 at) { Step(at, true); }
    static void Release(engine::Vector2 at) { Step(at, false); }
    static void Tap(engine::Vector2 at) {
        Press(at);
        Release(at);
    }
    static void Step(engine::Vector2 at, bool down) {
        engine::Input::SetPointer(at, down);
        Frames(1);
    }
};

}  // namespace enginetest
