/*
 * Visits a canvas's objects from parent to child, passing down a WidgetState that canvas groups
 * and masks change on the way. Graphics takes the starting state from the canvas's ancestors
 * through StateAt, and Walk gives each enabled graphic to the callback. StateAt and InteractableAt
 * answer for a single object from its chain of parents, without asking whether it is active.
 */
#include "engine/ui/WidgetVisit.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Alpha multiplies, so 0.5 inside 0.5 gives 0.25, and a switch turned off above stays off. A group
// that ignores its parents replaces all three values but leaves the clip alone.
void ApplyGroups(const GameObject* g, WidgetState& s) {
    for (const CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        if (group->ignoreParentGroups) {
            s.alpha = group->alpha;
            s.interactable = group->interactable;
            s.blocksRaycasts = group->blocksRaycasts;
        } else {
            s.alpha *= group->alpha;
            s.interactable = s.interactable && group->interactable;
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
        }
    }
}

bool IsMask(const GameObject* g) {
    const Mask* mask = g->GetComponent<Mask>();
    const RectMask2D* rectMask = g->GetComponent<RectMask2D>();
    return (mask && mask->enabled()) || (rectMask && rectMask->enabled());
}

// What lies below a mask is clipped to the mask's rectangle on screen.
void ApplyMask(const GameObject* g, WidgetState& s) {
    const auto* rt = dynamic_cast<const RectTransform*>(g->transform());
    if (!rt || !IsMask(g)) return;
    const Rect r = rt->GetScreenRect();
    if (!s.clip) {
        s.clip = true;
        s.clipRect = r;
        return;
    }
    // Nested masks intersect: x from 0 to 100 and from 60 to 160 leaves 60 to 100. Masks that
    // don't meet give a size of zero, not a negative one.
    const float x0 = std::max(s.clipRect.x, r.x), y0 = std::max(s.clipRect.y, r.y);
    const float x1 = std::min(s.clipRect.x + s.clipRect.width, r.x + r.width);
    const float y1 = std::min(s.clipRect.y + s.clipRect.height, r.y + r.height);
    s.clipRect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool SortsOnItsOwn(const GameObject* g) {
    const Canvas* c = g->GetComponent<Canvas>();
    return c && c->enabled() && c->sortingCanvas() == c;
}

// The state is passed by value, so what one child changes never reaches its siblings.
void Walk(const GameObject* g, WidgetState state, bool isStart, const WidgetVisit::Fn& fn) {
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    // The starting canvas may itself sort on its own, and without isStart its walk would end here.
    if (!isStart && SortsOnItsOwn(g)) return;
    ApplyGroups(g, state);
    const Mask* mask = g->GetComponent<Mask>();
    const bool hideOwn = mask && mask->enabled() && !mask->showMaskGraphic;
    if (!hideOwn)
        for (Graphic* graphic : g->GetComponents<Graphic>())
            if (graphic->enabled()) fn(*graphic, state);
    // Applied after the object's own graphics, because a mask clips only what lies below it;
    // StateAt skips the object itself for the same reason.
    ApplyMask(g, state);
    for (size_t i = 0; i < g->children().size(); ++i)
        Walk(g->children()[i].get(), state, false, fn);
}

}  // namespace

void WidgetVisit::Graphics(const Canvas& canvas, const Fn& fn) {
    const GameObject* start = canvas.gameObject();
    // Starts from the parent's state because Walk applies the canvas's own groups, which would
    // otherwise count twice.
    Walk(start, start->parent() ? StateAt(start->parent()) : WidgetState{}, true, fn);
}

WidgetState WidgetVisit::StateAt(const GameObject* obj) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = obj; g; g = g->parent()) chain.push_back(g);
    WidgetState s;
    // Runs from the root down, since a group that ignores its parents must discard what came
    // before it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        ApplyGroups(*it, s);
        if (*it != obj) ApplyMask(*it, s);
    }
    return s;
}

bool WidgetVisit::InteractableAt(const GameObject* obj) {
    for (const GameObject* g = obj; g; g = g->parent())
        for (const CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that is switched off blocks interaction
            // even if it ignores its parents.
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    return true;
}

}  // namespace engine
