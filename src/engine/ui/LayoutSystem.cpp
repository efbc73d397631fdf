/*
 * Walks the active objects from the scene roots down to the first screen-covering rectangle on
 * each branch, lays out everything below it, then places the tree. Sizes come first and places
 * second, because placement derives positions from the sizes the controllers leave behind. A
 * static frame system calls Run before the update and again at the end of the frame.
 */
#include "engine/ui/LayoutSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

using Axis = RectTransform::Axis;

// Controllers of one object: those of its own size first.
std::vector<LayoutController*> Controllers(const GameObject* g) {
    std::vector<LayoutController*> own, children;
    // The role bits spare objects without a layout controller the dynamic casts below.
    if (!(g->componentRoles() & Component::kRoleLayoutController)) return own;
    for (auto& c : g->components()) {
        auto* lc = dynamic_cast<LayoutController*>(c.get());
        if (!lc || !c->IsAlive() || !c->enabled()) continue;
        (lc->controlsOwnSize() ? own : children).push_back(lc);
    }
    own.insert(own.end(), children.begin(), children.end());
    return own;
}

void LayOut(const GameObject* g, Axis axis) {
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    for (LayoutController* lc : Controllers(g)) {
        if (axis == Axis::Horizontal)
            lc->SetLayoutHorizontal();
        else
            lc->SetLayoutVertical();
    }
    // Children come after their parent's controllers, so a nested controller starts from the size
    // its parent gave it.
    for (size_t i = 0; i < g->children().size(); ++i) LayOut(g->children()[i].get(), axis);
}

// Finds the screen-covering rectangles (under plain objects or at the roots) and lays out
// each interface below them.
void Visit(const GameObject* g) {
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    if (const auto* rt = g->isRect() ? static_cast<const RectTransform*>(g->transform()) : nullptr;
        rt && rt->IsScreenRoot()) {
        // The whole tree finishes the horizontal axis before any vertical controller runs, so
        // heights can depend on final widths.
        LayOut(g, Axis::Horizontal);
        LayOut(g, Axis::Vertical);
        rt->PlaceTree();
        return;
    }
    for (size_t i = 0; i < g->children().size(); ++i) Visit(g->children()[i].get());
}

class LayoutFrames final : public FrameSystem {
public:
    LayoutFrames() { World::AddSystem(this); }
    void PreUpdate() override { LayoutSystem::Run(); }
    void EndFrame() override { LayoutSystem::Run(); }
};

LayoutFrames gLayoutFrames;

}  // namespace

void LayoutSystem::Run() {
    for (GameObject* root : AllRootObjects()) Visit(root);
}

}  // namespace engine
