#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceDrawListSource.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/WidgetVisit.h"

namespace engine {

TILERISE_COMPONENT(Canvas);

namespace {

// The renderer asks for the interface through this seam each frame it draws.
[[maybe_unused]] const bool gDrawListInstalled = [] {
    InterfaceDrawListSource = &BuildInterfaceDrawList;
    return true;
}();

const Canvas* EnabledCanvasAbove(const GameObject* g) {
    for (const GameObject* a = g->parent(); a; a = a->parent())
        if (const Canvas* c = a->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

}  // namespace

float Canvas::ScaleFactorFor(Vector2 reference, float match) {
    // A screen not yet sized (or a broken reference) must not scale everything to nothing.
    if (reference.x <= 0 || reference.y <= 0 || Device::screenWidth() <= 0 ||
        Device::screenHeight() <= 0)
        return 1;
    const double w = std::log(Device::screenWidth() / static_cast<double>(reference.x));
    const double h = std::log(Device::screenHeight() / static_cast<double>(reference.y));
    const double t = Mathf::Clamp01(match);
    return static_cast<float>(std::exp(w + (h - w) * t));
}

float Canvas::DefaultScaleFactor() { return ScaleFactorFor({1080, 1920}, 0.5f); }

float Canvas::scaleFactor() const {
    return ScaleFactorFor(referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const { return EnabledCanvasAbove(gameObject()) == nullptr; }

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* above = EnabledCanvasAbove(gameObject());
    if (!above || overrideSorting) return this;
    return above->sortingCanvas();
}

void Canvas::ForceUpdateCanvases() { LayoutSystem::Run(); }

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> out;
    for (GameObject* root : AllRootObjects())
        root->Walk([&](GameObject* g) {
            if (!g->IsAlive() || !g->activeInHierarchy()) return false;
            for (Canvas* c : g->GetComponents<Canvas>())
                if (c->enabled() && c->sortingCanvas() == c) out.push_back(c);
            return false;
        });
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void Canvas::Properties(PropertyVisitor& v) {
    v("sortingOrder", sortingOrder);
    v("overrideSorting", overrideSorting);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
}

void BuildInterfaceDrawList(UiDrawList& list) {
    // Glyphs dropped for want of room last frame come back into a fresh atlas now, before
    // any quad of this frame points into it.
    if (GlyphAtlas::Instance().overflowed()) GlyphAtlas::Instance().Clear();
    LayoutSystem::Run();
    // A text that brings new glyphs may grow the atlas, which moves the texture coordinates
    // of the quads made before it; the second pass finds every glyph in place.
    for (int pass = 0; pass < 2; ++pass) {
        const GlyphAtlas& atlas = GlyphAtlas::Instance();
        const int height = atlas.height();
        const uint64_t generation = atlas.generation();
        list.Clear();
        for (const Canvas* canvas : Canvas::DrawOrder())
            WidgetVisit::Graphics(*canvas, [&](Graphic& graphic, const WidgetState& state) {
                if (state.alpha > 0) graphic.Populate(list, state);
            });
        if (GlyphAtlas::Instance().height() == height &&
            GlyphAtlas::Instance().generation() == generation)
            break;
    }
}

}  // namespace engine
