#include "app/SafeArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Device.h"

TILERISE_COMPONENT(SafeArea);

void SafeArea::Awake() {
    rt = dynamic_cast<engine::RectTransform*>(transform());
    const float height = static_cast<float>(engine::Device::screenHeight());
    // A screen without height has no fractions to give; the anchors stay as they are.
    if (!rt || height <= 0) return;
    const engine::Rect safe = engine::Device::safeArea();
    // A safe area reported beyond the screen must not push the panel off it.
    rt->anchorMin.y = engine::Mathf::Clamp01(safe.y / height);
    rt->anchorMax.y = engine::Mathf::Clamp01((safe.y + safe.height) / height);
}
