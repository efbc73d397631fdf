// The stand-in SDKs draw their own screens (ads, the game-services pages) with the interface
// module; these are the widgets both build them from.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
}

namespace engine::sdk {

// The interface skin's atlas, so that the SDK screens look like the game's popups.
inline constexpr const char* kSkin = "UI Atlas";

// A rect object under parent with its anchors, pivot, position and size.
inline GameObject* Widget(const char* name, GameObject* parent, Vector2 anchorMin,
                          Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent->transform(), true);
    auto* rect = static_cast<RectTransform*>(g->transform());
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

// A widget filling its parent but for inset (the whole of it on each axis, half a side).
inline GameObject* Stretched(const char* name, GameObject* parent, Vector2 inset = {0, 0}) {
    return Widget(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-inset.x, -inset.y});
}

// A widget centred on a point of its parent (offsets from the parent's centre).
inline GameObject* Placed(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
    return Widget(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// A canvas of its own that survives scene loads, drawn in sortingOrder among the game's.
GameObject* OverlayRoot(const char* name, int sortingOrder);

// A text of at most size points that shrinks to half of it (12 at the least) to fit its rect:
// creatives and names of any length stay inside their boxes.
Text* Label(GameObject* g, const std::string& text, int size, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);

// An image of the interface skin; sliced for the panels and buttons that stretch.
Image* Skin(GameObject* g, const char* sprite, Color color = Color::white(), bool sliced = false);

}  // namespace engine::sdk
