// How high a building model stands when it is shown alone.
#pragma once

#include "engine/core/Component.h"

// A building shown by itself (the description popup) is lifted so that its base sits where
// the art wants it; the height belongs to each model, so the template carries it.
class BuildHeightInterpolation : public engine::Component {
public:
    float heightInterpolation = 0;

    void Properties(engine::PropertyVisitor& v) override {
        v("heightInterpolation", heightInterpolation);
    }
};
