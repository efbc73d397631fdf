// The transform of an interface widget: anchors into its parent's rectangle, a pivot, an
// anchored position and a size, as layouts and tweens of the interface expect.
#pragma once

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
