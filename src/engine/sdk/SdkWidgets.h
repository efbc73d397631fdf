// The stand-in SDKs draw their own screens (ads, the game-services pages) with the interface
// module; this is the one way they make a widget.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::sdk {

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

}  // namespace engine::sdk
